// flip sends only what differs from the window's picture: after every flip the window must
// still show exactly the back buffer's picture, however the frame was drawn.
#include "draw.h"
#include "media.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Frame = std::function<void()>;

// Only for assets whose data is a bitmap; the cast is not checked.
BITMAP* sprite(int index) {
    return static_cast<BITMAP*>(assets[index].dat);
}

// A busy frame as the running screen draws it: the level layer, sprites and the status row.
void drawPlayFrame() {
    // Uses only the game's own drawing helpers, as the running screen does.
    drawLevelLayer();
    drawAssetSprite(100, 200, ASSET_PLAYER);
    drawAssetSprite(300, 48, ASSET_ENEMY);
    drawScore(80, 513, 1234);
    drawTimer();
    drawLevelNumber(3);
}

// Tile kinds cycle 1 to 4 along the diagonals, so (0, 0) gets 1 and (3, 2) gets 2. Neighbouring
// cells therefore always differ, and the layer is never uniform.
void fillLevelLayer() {
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            drawTile(x, y, 1 + (x + y) % 4);
        }
    }
}

// Each change in turn on top of the play frame, then the play frame alone again, from which the
// last change must have gone.
std::vector<Frame> onPlayFrame(const std::vector<Frame>& changes) {
    // The plain frame comes first, so each change is flipped onto a window that already shows it.
    std::vector<Frame> frames{drawPlayFrame};
    for (const Frame& change : changes) {
        frames.push_back([change] {
            drawPlayFrame();
            change();
        });
    }
    // Flipping the plain frame again checks that the last change is taken off the window.
    frames.push_back(drawPlayFrame);
    return frames;
}

struct Scene {
    std::string name;
    std::vector<Frame> frames;
};

std::ostream& operator<<(std::ostream& out, const Scene& scene) {
    return out << scene.name;
}

// On its own it gives a black frame, since flip left the back buffer black; inside onPlayFrame it
// repeats the plain frame unchanged.
const Frame nothing = [] {};

std::vector<Scene> scenes() {
    return {
        {"IdenticalFrames", onPlayFrame({nothing, nothing})},
        {"OnePixel", onPlayFrame({[] { putpixel(backBuffer, 257, 300, 0x010203); }, nothing})},
        {"OneRow", onPlayFrame({[] { hline(backBuffer, 0, 301, 511, 0xFFFFFF); }, nothing})},
        {"FirstRow", onPlayFrame({[] { putpixel(backBuffer, 0, 0, 0x000001); }, nothing})},
        {"LastRow", onPlayFrame({[] { putpixel(backBuffer, 511, 527, 0x000001); }, nothing})},
        {"BlackFrameAfterPicture", {drawPlayFrame, nothing, drawPlayFrame}},
        {"ActorMoves",
         {[] { drawAssetSprite(16, 16, ASSET_PLAYER); },
          [] { drawAssetSprite(17, 16, ASSET_PLAYER); },
          [] { drawAssetSprite(17, 33, ASSET_PLAYER); },
          [] { drawAssetSprite(400, 30, ASSET_PLAYER); }}},
        {"TwoThingsInOneRow", onPlayFrame({[] {
                                               // Two texts share row 300, and the next frame
                                               // changes only the right one, so one row mixes
                                               // changed and unchanged pixels.
                                               drawText("left", 0, 300, -1, 0);
                                               drawText("right", 512, 300, -1, 1);
                                           },
                                           [] {
                                               drawText("left", 0, 300, -1, 0);
                                               drawText("RIGHT", 512, 300, -1, 1);
                                           }})},
        {"CellRedrawnInTheLevelLayer", onPlayFrame({[] { drawTile(5, 7, 0); }, nothing})},
        {"CellRedrawnBeforeTheCopy",
         {drawPlayFrame,
          [] {
              // The tile is drawn into the level layer before drawPlayFrame copies it, so this
              // frame already shows the change.
              drawTile(31, 31, 0);
              drawPlayFrame();
          }}},
        {
            "LevelLayerDrawnWithoutHelpers",
            onPlayFrame({[] { putpixel(levelLayer, 3, 3, 0x00FF00); },
                         [] { draw_sprite(levelLayer, sprite(ASSET_ENEMY), 40, 40); },
                         [] { circlefill(levelLayer, 200, 200, 20, 0x123456); }}),
        },
        {"LevelLayerChangedAfterItsCopy",
         {drawPlayFrame,
          [] {
              drawPlayFrame();
              // The rectangle goes into the level layer after this frame's copy, so the back
              // buffer lacks it now; the two plain frames after it draw the layer again.
              rectfill(levelLayer, 0, 100, 511, 120, 0xABCDEF);
          },
          drawPlayFrame, drawPlayFrame}},
        {"LevelLayerCopiedElsewhere",
         {drawPlayFrame, [] { blit(levelLayer, backBuffer, 0, 0, 0, 8, 512, 512); },
          [] { blit(levelLayer, backBuffer, 16, 0, 0, 8, 496, 512); }, drawPlayFrame}},
        {"LevelLayerCopiedTwice",
         {drawPlayFrame,
          [] {
              // The layer is copied once by the helper and once more 16 pixels lower, overlapping
              // itself.
              drawLevelLayer();
              blit(levelLayer, backBuffer, 0, 0, 0, 16, 512, 512);
          }}},
        {"SpritesWithoutHelpers",
         onPlayFrame({[] { draw_sprite(backBuffer, sprite(ASSET_PLAYER + 2), 64, 64); },
                      [] { draw_sprite_h_flip(backBuffer, sprite(ASSET_PLAYER), 65, 64); },
                      [] { draw_sprite_v_flip(backBuffer, sprite(ASSET_PLAYER), 0, 520); },
                      [] { draw_sprite_vh_flip(backBuffer, sprite(ASSET_PLAYER), 500, -8); },
                      [] { masked_blit(sprite(ASSET_ENEMY), backBuffer, 0, 0, 9, 9, 16, 16); },
                      [] {
                          // An 8-bit bitmap drawn onto the 32-bit back buffer, so Allegro converts
                          // its colour while drawing.
                          BITMAP* paletted = create_bitmap_ex(8, 8, 8);
                          clear_to_color(paletted, 3);
                          draw_sprite(backBuffer, paletted, 250, 250);
                          destroy_bitmap(paletted);
                      },
                      [] { rotate_sprite(backBuffer, sprite(ASSET_ENEMY), 200, 200, itofix(40)); },
                      [] { stretch_sprite(backBuffer, sprite(ASSET_ENEMY), 400, 300, 64, 64); }})},
        {"ShapesAndTextWithoutHelpers",
         onPlayFrame({[] { rectfill(backBuffer, 10, 10, 60, 60, 0x445566); },
                      [] { line(backBuffer, 0, 0, 511, 527, 0xFF00FF); },
                      [] { circle(backBuffer, 256, 264, 100, 0x00FFFF); },
                      [] { floodfill(backBuffer, 256, 264, 0x808080); },
                      [] { textout_ex(backBuffer, font, "direct", 40, 400, 0xFFFF00, 0); },
                      [] { textout_centre_ex(backBuffer, font, "centre", 256, 520, -1, -1); },
                      [] { _putpixel32(backBuffer, 77, 77, 0x00FE00); },
                      [] { clear_to_color(backBuffer, 0x101010); }})},
        {"SubBitmap", onPlayFrame({[] {
             // A sub-bitmap shares the back buffer's pixels, so drawing into it changes the frame;
             // the hline from -5 to 100 is clipped to the 64-pixel part.
             BITMAP* part = create_sub_bitmap(backBuffer, 128, 256, 64, 64);
             clear_to_color(part, 0x330033);
             draw_sprite(part, sprite(ASSET_PLAYER), 8, 60);
             hline(part, -5, 3, 100, 0xFFFFFF);
             putpixel(part, 63, 63, 0x00FFFF);
             destroy_bitmap(part);
         }})},
        {"BlitFromAnotherBitmap", onPlayFrame({[] {
             // The source bitmap exists only within the frame and is destroyed before the flip.
             BITMAP* other = create_bitmap(40, 40);
             clear_to_color(other, 0x777777);
             blit(other, backBuffer, 0, 0, 470, 490, 40, 40);
             destroy_bitmap(other);
         }})},
        {"WindowDrawnIntoBetweenFrames",
         onPlayFrame({[] { rectfill(screen, 0, 0, 511, 527, 0xFF0000); },
                      [] { putpixel(screen, 400, 400, 0x00FF00); }, nothing})},
    };
}

class ShownFrameTest : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        test_media::clearBitmaps();
        fillLevelLayer();
        // The window is the same size as the back buffer, 512 by 528. Filling it with 0x0000AA
        // makes any pixel that flip never sent stand out.
        window = create_bitmap(512, 528);
        clear_to_color(window, 0x0000AA);
        // flip writes to Allegro's screen, so pointing it at this bitmap lets the test read what
        // was shown.
        screen = window;
    }

    void TearDown() override {
        // screen is cleared before the bitmap is destroyed, so it never refers to freed memory.
        screen = nullptr;
        destroy_bitmap(window);
    }

    static bool samePicture(BITMAP* a, BITMAP* b) {
        for (int y = 0; y < a->h; ++y) {
            // Compares whole rows as 32-bit pixels, so both bitmaps must be the same size.
            if (std::memcmp(a->line[y], b->line[y], a->w * sizeof(uint32_t)) != 0) {
                return false;
            }
        }
        return true;
    }

    static bool black(BITMAP* bitmap) {
        for (int y = 0; y < bitmap->h; ++y) {
            for (int x = 0; x < bitmap->w; ++x) {
                if (test_media::pixel(bitmap, x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    BITMAP* window = nullptr;
};

TEST_P(ShownFrameTest, WindowShowsEachFrameAndTheBackBufferIsLeftBlack) {
    BITMAP* expected = create_bitmap(512, 528);
    int number = 0;
    for (const Frame& frame : GetParam().frames) {
        frame();
        // The back buffer is copied before flip because flip clears it.
        blit(backBuffer, expected, 0, 0, 0, 0, 512, 528);
        flip();
        EXPECT_TRUE(samePicture(window, expected)) << "frame " << number;
        // Every flip must leave the back buffer black, also after frames that drew nothing.
        EXPECT_TRUE(black(backBuffer)) << "frame " << number;
        ++number;
    }
    destroy_bitmap(expected);
}

// Each scene's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Frames, ShownFrameTest, ::testing::ValuesIn(scenes()),
                         [](const auto& info) { return info.param.name; });

// A window that is not the one shown before gets the whole picture, even where the frame is
// black and even at the address of the window it replaces.
TEST_F(ShownFrameTest, NewWindowGetsTheWholeFrame) {
    drawPlayFrame();
    flip();
    // screen is let go before the old window is freed; the new bitmap may take the same address.
    screen = nullptr;
    destroy_bitmap(window);
    window = create_bitmap(512, 528);
    clear_to_color(window, 0x00AA00);
    screen = window;
    // Only one pixel is drawn, so the rest of this frame is black, and the green window must
    // receive that black too.
    putpixel(backBuffer, 1, 1, 0xFFFFFF);
    flip();
    EXPECT_EQ(test_media::pixel(window, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(test_media::pixel(window, 300, 300), 0u);
}

} // namespace
