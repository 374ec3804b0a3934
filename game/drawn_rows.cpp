#include "drawn_rows.h"

#include <algorithm>

namespace {

using BankSwitch = uintptr_t (*)(BITMAP*, int);
using SpriteDraw = void (*)(BITMAP*, BITMAP*, int, int);

// Per slot: Allegro's drawing table and bank switcher that the hooked bitmaps had, the table
// that they have now, and the tracker that counts their drawing.
struct SlotHooks {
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
        uintptr_t address = reinterpret_cast<BankSwitch>(slots[S].allegroBank)(bitmap, row);
        if (DrawnRows* tracker = slots[S].tracker) {
            tracker->markAddress(address);
        }
        return address;
    }

    template <SpriteDraw GFX_VTABLE::*Draw>
    static void sprite(BITMAP* bitmap, BITMAP* sprite, int x, int y) {
        (slots[S].allegro.*Draw)(bitmap, sprite, x, y);
        if (DrawnRows* tracker = slots[S].tracker) {
            tracker->markRows(bitmap, y, y + sprite->h - 1);
        }
    }

    static void litSprite(BITMAP* bitmap, BITMAP* sprite, int x, int y, int colour) {
        slots[S].allegro.draw_lit_sprite(bitmap, sprite, x, y, colour);
        if (DrawnRows* tracker = slots[S].tracker) {
            tracker->markRows(bitmap, y, y + sprite->h - 1);
        }
    }

    // Allegro's blit between two memory bitmaps of one depth, after clipping.
    static void blitToSelf(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w,
                           int h) {
        DrawnRows* tracker = slots[S].tracker;
        if (tracker && tracker->recordsCopy(source, dest, sx, sy, dx, dy, w, h)) {
            tracker->pause();
            slots[S].allegro.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
            tracker->resume();
            return;
        }
        slots[S].allegro.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
    }

    // The first bitmap hooked in a slot decides the drawing table of the slot; bitmaps of
    // another kind are not hooked.
    static bool hook(BITMAP* bitmap) {
        SlotHooks& slot = slots[S];
        if (bitmap->vtable == &slot.hooked) {
            return true;
        }
        if (!slot.allegroTable) {
            slot.allegroTable = bitmap->vtable;
            slot.allegroBank = bitmap->write_bank;
            slot.allegro = *bitmap->vtable;
            slot.hooked = slot.allegro;
            slot.hooked.draw_sprite = sprite<&GFX_VTABLE::draw_sprite>;
            slot.hooked.draw_256_sprite = sprite<&GFX_VTABLE::draw_256_sprite>;
            slot.hooked.draw_sprite_v_flip = sprite<&GFX_VTABLE::draw_sprite_v_flip>;
            slot.hooked.draw_sprite_h_flip = sprite<&GFX_VTABLE::draw_sprite_h_flip>;
            slot.hooked.draw_sprite_vh_flip = sprite<&GFX_VTABLE::draw_sprite_vh_flip>;
            slot.hooked.draw_trans_sprite = sprite<&GFX_VTABLE::draw_trans_sprite>;
            slot.hooked.draw_trans_rgba_sprite = sprite<&GFX_VTABLE::draw_trans_rgba_sprite>;
            slot.hooked.draw_lit_sprite = litSprite;
            slot.hooked.blit_to_self = blitToSelf;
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
      m_rows(bitmap->h, 1) {
    if (m_followed) {
        m_start = reinterpret_cast<uintptr_t>(bitmap->line[0]);
        m_pitch = bitmap->h > 1 ? static_cast<uintptr_t>(bitmap->line[1] - bitmap->line[0])
                                : static_cast<uintptr_t>(bitmap->w) * sizeof(uint32_t);
    }
    slots[slot].tracker = this;
}

DrawnRows::~DrawnRows() {
    if (slots[m_slot].tracker == this) {
        slots[m_slot].tracker = nullptr;
    }
}

bool DrawnRows::follows(BITMAP* bitmap) const {
    return bitmap == m_bitmap && (!m_followed || bitmap->vtable == &slots[m_slot].hooked);
}

void DrawnRows::forget() {
    std::fill(m_rows.begin(), m_rows.end(), 0);
    m_copy.made = false;
}

void DrawnRows::markAddress(uintptr_t address) {
    if (m_paused == 0 && address >= m_start) {
        uintptr_t row = (address - m_start) / m_pitch;
        if (row < m_rows.size()) {
            m_rows[row] = 1;
        }
    }
}

void DrawnRows::markRows(BITMAP* bitmap, int first, int last) {
    for (int y = std::max(first, 0); y <= std::min(last, bitmap->h - 1); ++y) {
        markAddress(reinterpret_cast<uintptr_t>(bitmap->line[y]));
    }
}

bool DrawnRows::recordsCopy(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w,
                            int h) {
    if (m_paused != 0 || m_copy.made || dest != m_bitmap || !m_copySource ||
        source != m_copySource->m_bitmap || !m_copySource->m_followed) {
        return false;
    }
    m_copy.made = true;
    m_copy.sourceX = sx;
    m_copy.sourceY = sy;
    m_copy.x = dx;
    m_copy.y = dy;
    m_copy.w = w;
    m_copy.h = h;
    m_copy.sourceRows = m_copySource->takeRows();
    return true;
}

std::vector<uint8_t> DrawnRows::takeRows() {
    std::vector<uint8_t> rows(m_rows.size(), 0);
    rows.swap(m_rows);
    return rows;
}
