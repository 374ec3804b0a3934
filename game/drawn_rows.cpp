/*
 * Hooks Allegro memory bitmaps so that a DrawnRows tracker learns which pixels of each row were
 * drawn. Hooking swaps a bitmap's drawing table and bank switcher for per-slot copies: each
 * replaced entry notes the rectangle it will touch in the slot's current tracker and then calls
 * Allegro's saved routine, while entries left as Allegro's reach rows through the hooked bank
 * switcher, which marks whole rows. State is shared through the static slots array, which hook
 * fills once per slot and constructors and destructors install and remove trackers in. Hooks are a
 * template per slot because table entries are plain function pointers with no context to find
 * their slot.
 */
#include "drawn_rows.h"

#include <algorithm>
#include <utility>

namespace {

using BankSwitch = uintptr_t (*)(BITMAP*, int);
using SpriteDraw = void (*)(BITMAP*, BITMAP*, int, int);

// Per slot: Allegro's drawing table and bank switcher that the hooked bitmaps had, the table
// that they have now, and the tracker that counts their drawing.
struct SlotHooks {
    // Allegro's table as the first hooked bitmap of the slot had it; later bitmaps are hooked only
    // if theirs is the same.
    const GFX_VTABLE* allegroTable = nullptr;
    void* allegroBank = nullptr;
    GFX_VTABLE allegro{};
    GFX_VTABLE hooked{};
    DrawnRows* tracker = nullptr;
};

SlotHooks slots[DrawnRows::SlotCount];

} // namespace

template <int S> struct DrawnRowsHooks {
    static uintptr_t writeBank(BITMAP* bitmap, int row) {
        // Allegro's switcher returns the address of the row's first byte, which markRow turns back
        // into a row number.
        uintptr_t address = reinterpret_cast<BankSwitch>(slots[S].allegroBank)(bitmap, row);
        if (DrawnRows* tracker = slots[S].tracker) {
            tracker->markRow(address);
        }
        return address;
    }

    // Allegro's call draw, which draws only within (x1, y1)..(x2, y2) of bitmap, noted as
    // that rectangle rather than row by row.
    template <typename Draw>
    static void within(BITMAP* bitmap, int x1, int y1, int x2, int y2, Draw draw) {
        DrawnRows* tracker = slots[S].tracker;
        if (!tracker || tracker->m_paused != 0) {
            // No tracker, or a call nested inside another hooked call, which the pause below
            // covers: draw without noting anything.
            draw(slots[S].allegro);
            return;
        }
        tracker->markRect(bitmap, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                          std::max(y1, y2));
        // Allegro's own bank switcher meanwhile: the rows it writes are noted already.
        void* bank = bitmap->write_bank;
        bitmap->write_bank = slots[S].allegroBank;
        tracker->pause();
        draw(slots[S].allegro);
        tracker->resume();
        bitmap->write_bank = bank;
    }

    // The template argument picks which Allegro table entry one function forwards to, so one body
    // serves all seven sprite entries.
    template <SpriteDraw GFX_VTABLE::*Draw>
    static void sprite(BITMAP* bitmap, BITMAP* sprite, int x, int y) {
        // A sprite of w × h at (x, y) covers x..x+w-1, y..y+h-1; e.g. 16 × 16 at (10, 5) gives
        // (10, 5)..(25, 20).
        within(bitmap, x, y, x + sprite->w - 1, y + sprite->h - 1,
               [&](const GFX_VTABLE& allegro) { (allegro.*Draw)(bitmap, sprite, x, y); });
    }

    static void litSprite(BITMAP* bitmap, BITMAP* sprite, int x, int y, int colour) {
        within(bitmap, x, y, x + sprite->w - 1, y + sprite->h - 1, [&](const GFX_VTABLE& allegro) {
            allegro.draw_lit_sprite(bitmap, sprite, x, y, colour);
        });
    }

    static void character(BITMAP* bitmap, BITMAP* sprite, int x, int y, int colour, int bg) {
        within(bitmap, x, y, x + sprite->w - 1, y + sprite->h - 1, [&](const GFX_VTABLE& allegro) {
            allegro.draw_character(bitmap, sprite, x, y, colour, bg);
        });
    }

    static void glyph(BITMAP* bitmap, const FONT_GLYPH* glyph, int x, int y, int colour, int bg) {
        within(bitmap, x, y, x + glyph->w - 1, y + glyph->h - 1, [&](const GFX_VTABLE& allegro) {
            allegro.draw_glyph(bitmap, glyph, x, y, colour, bg);
        });
    }

    static void pixel(BITMAP* bitmap, int x, int y, int colour) {
        within(bitmap, x, y, x, y,
               [&](const GFX_VTABLE& allegro) { allegro.putpixel(bitmap, x, y, colour); });
    }

    static void across(BITMAP* bitmap, int x1, int y, int x2, int colour) {
        within(bitmap, x1, y, x2, y,
               [&](const GFX_VTABLE& allegro) { allegro.hline(bitmap, x1, y, x2, colour); });
    }

    static void fillAcross(BITMAP* bitmap, int x1, int y, int x2, int colour) {
        within(bitmap, x1, y, x2, y,
               [&](const GFX_VTABLE& allegro) { allegro.hfill(bitmap, x1, y, x2, colour); });
    }

    static void down(BITMAP* bitmap, int x, int y1, int y2, int colour) {
        within(bitmap, x, y1, x, y2,
               [&](const GFX_VTABLE& allegro) { allegro.vline(bitmap, x, y1, y2, colour); });
    }

    static void box(BITMAP* bitmap, int x1, int y1, int x2, int y2, int colour) {
        within(bitmap, x1, y1, x2, y2, [&](const GFX_VTABLE& allegro) {
            allegro.rectfill(bitmap, x1, y1, x2, y2, colour);
        });
    }

    static void clear(BITMAP* bitmap, int colour) {
        within(bitmap, 0, 0, bitmap->w - 1, bitmap->h - 1,
               [&](const GFX_VTABLE& allegro) { allegro.clear_to_color(bitmap, colour); });
    }

    static void maskedBlit(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w,
                           int h) {
        within(dest, dx, dy, dx + w - 1, dy + h - 1, [&](const GFX_VTABLE& allegro) {
            allegro.masked_blit(source, dest, sx, sy, dx, dy, w, h);
        });
    }

    // Allegro's blit between two memory bitmaps of one depth, after clipping.
    static void blitToSelf(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w,
                           int h) {
        DrawnRows* tracker = slots[S].tracker;
        // A copy recorded as such must not also be marked as drawing, so the blit runs paused and
        // with no rectangle noted.
        if (tracker && tracker->recordsCopy(source, dest, sx, sy, dx, dy, w, h)) {
            tracker->pause();
            slots[S].allegro.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
            tracker->resume();
            return;
        }
        within(dest, dx, dy, dx + w - 1, dy + h - 1, [&](const GFX_VTABLE& allegro) {
            allegro.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
        });
    }

    // Entries not set here stay Allegro's, copied in hook, and reach rows through the hooked bank
    // switcher, so they mark whole rows.
    static void fill(GFX_VTABLE& table) {
        table.draw_sprite = sprite<&GFX_VTABLE::draw_sprite>;
        table.draw_256_sprite = sprite<&GFX_VTABLE::draw_256_sprite>;
        table.draw_sprite_v_flip = sprite<&GFX_VTABLE::draw_sprite_v_flip>;
        table.draw_sprite_h_flip = sprite<&GFX_VTABLE::draw_sprite_h_flip>;
        table.draw_sprite_vh_flip = sprite<&GFX_VTABLE::draw_sprite_vh_flip>;
        table.draw_trans_sprite = sprite<&GFX_VTABLE::draw_trans_sprite>;
        table.draw_trans_rgba_sprite = sprite<&GFX_VTABLE::draw_trans_rgba_sprite>;
        table.draw_lit_sprite = litSprite;
        table.draw_character = character;
        table.draw_glyph = glyph;
        table.putpixel = pixel;
        table.hline = across;
        table.hfill = fillAcross;
        table.vline = down;
        table.rectfill = box;
        table.clear_to_color = clear;
        table.masked_blit = maskedBlit;
        table.blit_to_self = blitToSelf;
    }

    // The first bitmap hooked in a slot decides the drawing table of the slot; bitmaps of
    // another kind are not hooked.
    static bool hook(BITMAP* bitmap) {
        SlotHooks& slot = slots[S];
        // Already carrying this slot's table, e.g. a bitmap hooked by an earlier tracker.
        if (bitmap->vtable == &slot.hooked) {
            return true;
        }
        if (!slot.allegroTable) {
            slot.allegroTable = bitmap->vtable;
            slot.allegroBank = bitmap->write_bank;
            slot.allegro = *bitmap->vtable;
            slot.hooked = slot.allegro;
            fill(slot.hooked);
        } else if (bitmap->vtable != slot.allegroTable || bitmap->write_bank != slot.allegroBank) {
            return false;
        }
        bitmap->vtable = &slot.hooked;
        bitmap->write_bank = reinterpret_cast<void*>(&writeBank);
        return true;
    }
};

namespace {

bool hook(BITMAP* bitmap, DrawnRows::Slot slot) {
    switch (slot) {
    case DrawnRows::FrameSlot:
        return DrawnRowsHooks<DrawnRows::FrameSlot>::hook(bitmap);
    case DrawnRows::LayerSlot:
        return DrawnRowsHooks<DrawnRows::LayerSlot>::hook(bitmap);
    case DrawnRows::TargetSlot:
        return DrawnRowsHooks<DrawnRows::TargetSlot>::hook(bitmap);
    default:
        return false;
    }
}

// Rows one below the other at one distance, as create_bitmap lays them out.
bool evenlySpaced(const BITMAP* bitmap) {
    if (bitmap->h < 2) {
        return true;
    }
    // Row addresses must rise by one pitch each, since markRow and markRect divide by it; e.g.
    // line[0] = 1000, line[1] = 1640 and h = 3 need line[2] = 2280.
    auto pitch = bitmap->line[1] - bitmap->line[0];
    return pitch > 0 && bitmap->line[bitmap->h - 1] - bitmap->line[0] == pitch * (bitmap->h - 1);
}

} // namespace

bool DrawnRows::Copy::sameRectAs(const Copy& other) const {
    return made && other.made && sourceX == other.sourceX && sourceY == other.sourceY &&
           x == other.x && y == other.y && w == other.w && h == other.h;
}

DrawnRows::DrawnRows(BITMAP* bitmap, Slot slot)
    : m_bitmap(bitmap), m_slot(slot),
      m_followed(is_memory_bitmap(bitmap) && evenlySpaced(bitmap) && hook(bitmap, slot)),
      m_rows(bitmap->h, wholeRow()) {
    if (m_followed) {
        // Bytes per pixel rounded up: depth 15 gives 2, 24 gives 3.
        m_pixelBytes = static_cast<uintptr_t>((bitmap_color_depth(bitmap) + 7) / 8);
        m_start = reinterpret_cast<uintptr_t>(bitmap->line[0]);
        // A single-row bitmap has no second line to measure, so one row's pixel bytes serve as the
        // pitch.
        m_pitch = bitmap->h > 1 ? static_cast<uintptr_t>(bitmap->line[1] - bitmap->line[0])
                                : static_cast<uintptr_t>(bitmap->w) * m_pixelBytes;
    }
    // Installed even when not followed, replacing any earlier tracker of the slot.
    slots[slot].tracker = this;
}

DrawnRows::~DrawnRows() {
    // A newer tracker may already hold the slot; only this one's own entry is cleared.
    if (slots[m_slot].tracker == this) {
        slots[m_slot].tracker = nullptr;
    }
}

bool DrawnRows::follows(BITMAP* bitmap) const {
    // A freed bitmap's address may be reused by a new one, which carries Allegro's table rather
    // than the hooked one.
    return bitmap == m_bitmap && (!m_followed || bitmap->vtable == &slots[m_slot].hooked);
}

void DrawnRows::forget() {
    // RowSpan{} is empty (left 1 > right 0), so nothing counts as drawn until the next drawing.
    std::fill(m_rows.begin(), m_rows.end(), RowSpan{});
    m_copy.made = false;
}

void DrawnRows::markRow(uintptr_t address) {
    if (m_paused == 0 && address >= m_start) {
        // E.g. with m_start 4096 and pitch 640, address 5376 is row (5376 - 4096) / 640 = 2;
        // addresses past the last row are dropped.
        uintptr_t row = (address - m_start) / m_pitch;
        if (row < m_rows.size()) {
            m_rows[row] = wholeRow();
        }
    }
}

// The rectangle in bitmap's own pixels, which may be a sub-bitmap of the followed one.
void DrawnRows::markRect(BITMAP* bitmap, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, bitmap->w - 1);
    y2 = std::min(y2, bitmap->h - 1);
    if (m_paused != 0 || x1 > x2 || y1 > y2) {
        return;
    }
    uintptr_t row = static_cast<uintptr_t>(y1);
    int offset = 0;
    // A sub-bitmap shares the parent's memory, so its first clipped row's address gives the parent
    // row and column offset; e.g. pitch 640, 2 bytes a pixel and 1300 bytes past m_start give row
    // 2, offset 10.
    if (bitmap != m_bitmap) {
        auto first = reinterpret_cast<uintptr_t>(bitmap->line[y1]);
        if (first < m_start) {
            return;
        }
        row = (first - m_start) / m_pitch;
        offset = static_cast<int>((first - m_start) % m_pitch / m_pixelBytes);
    }
    for (int y = y1; y <= y2 && row < m_rows.size(); ++y, ++row) {
        m_rows[row].add(offset + x1, offset + x2);
    }
}

bool DrawnRows::recordsCopy(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w,
                            int h) {
    // Only the first copy since forget counts, only into this bitmap, and only from a followed
    // copy source's own bitmap.
    if (m_paused != 0 || m_copy.made || dest != m_bitmap || !m_copySource ||
        source != m_copySource->m_bitmap || !m_copySource->m_followed) {
        return false;
    }
    // Takes the source's rows, leaving them empty, so its next Copy carries only what is drawn
    // after this one.
    m_copy = Copy{true, sx, sy, dx, dy, w, h, m_copySource->takeRows()};
    return true;
}

std::vector<RowSpan> DrawnRows::takeRows() {
    // The same count of empty spans is swapped in, so drawn(row) stays in range.
    std::vector<RowSpan> rows(m_rows.size());
    rows.swap(m_rows);
    return rows;
}
