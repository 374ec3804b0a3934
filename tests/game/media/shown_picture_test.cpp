// flip sends only the bands that differ from the window's picture: after every flip the window
// must still show exactly the back buffer's picture, and only what changed may have been sent.
#include "draw.h"
#include "headless_window.h"
#include "media.h"
#include "shown_picture.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Frame = std::function<void()>;

// A busy frame as the running screen draws it: the level layer, sprites and the status row.
void drawPlayFrame() {
    drawLevelLayer();
    drawAssetSprite(100, 200, ASSET_PLAYER);
    drawAssetSprite(300, 48, ASSET_ENEMY);
    drawScore(80, 513, 1234);
    drawTimer();
    drawLevelNumber(3);
}

void fillLevelLayer(int pattern) {
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            drawTile(x, y, 1 + (x + y + pattern) % 4);
        }
    }
}

// A single white pixel, the least a drawing helper can draw.
void drawDot(int x, int y) {
    drawBox(x, y, 0, 0, 0);
}

// Each change in turn on top of the play frame, then the play frame alone again, from which the
// last change must have gone.
std::vector<Frame> onPlayFrame(const std::vector<Frame>& changes) {
    std::vector<Frame> frames{drawPlayFrame};
    for (const Frame& change : changes) {
        frames.push_back([change] {
            drawPlayFrame();
            change();
        });
    }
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

const Frame nothing = [] {};

std::vector<Scene> scenes() {
    return {
        {"IdenticalFrames", onPlayFrame({nothing, nothing})},
        {"OnePixel", onPlayFrame({[] { drawDot(257, 300); }, nothing})},
        {"OneRow", onPlayFrame({[] { drawBox(0, 301, 511, 0, 0); }, nothing})},
        {"FirstRow", onPlayFrame({[] { drawDot(0, 0); }, nothing})},
        {"LastRow", onPlayFrame({[] { drawDot(511, 527); }, nothing})},
        {"BlackFrameAfterPicture", {drawPlayFrame, nothing, drawPlayFrame}},
        {"ActorMoves",
         {[] { drawAssetSprite(16, 16, ASSET_PLAYER); },
          [] { drawAssetSprite(17, 16, ASSET_PLAYER); },
          [] { drawAssetSprite(17, 33, ASSET_PLAYER); },
          [] { drawAssetSprite(400, 30, ASSET_PLAYER); }}},
        {"TwoThingsInOneRow", onPlayFrame({[] {
                                               drawText("left", 0, 300, -1, 0);
                                               drawText("right", 512, 300, -1, 1);
                                           },
                                           [] {
                                               drawText("left", 0, 300, -1, 0);
                                               drawText("RIGHT", 512, 300, -1, 1);
                                           }})},
        {"CellRedrawnAfterTheLayersCopy", onPlayFrame({[] { drawTile(5, 7, 0); }, nothing})},
        {"CellRedrawnBeforeTheLayersCopy",
         {drawPlayFrame,
          [] {
              drawTile(31, 31, 0);
              drawPlayFrame();
          }}},
        {"NewLevel",
         {drawPlayFrame,
          [] {
              clearLevelLayer();
              drawPlayFrame();
          },
          [] {
              fillLevelLayer(1);
              drawPlayFrame();
          }}},
        {"OverlappingSpritesInTheOtherOrder",
         {[] {
              drawAssetSprite(16, 16, ASSET_PLAYER);
              drawAssetSprite(24, 20, ASSET_ENEMY);
          },
          [] {
              drawAssetSprite(24, 20, ASSET_ENEMY);
              drawAssetSprite(16, 16, ASSET_PLAYER);
          }}},
        {"SameTextInAnotherColour",
         {[] { drawText("Exit", 168, 328, -1, 0); },
          [] { drawText("Exit", 168, 328, 0x445566, 0); }}},
        {"DrawingLeftOutInTheMiddle",
         {[] {
              drawText("a", 0, 100, -1, 0);
              drawText("b", 0, 200, -1, 0);
              drawText("c", 0, 300, -1, 0);
          },
          [] {
              drawText("a", 0, 100, -1, 0);
              drawText("c", 0, 300, -1, 0);
          }}},
        {"TextUnderAndOverABlackBox",
         {[] {
              drawText("under", 140, 120, -1, 0);
              drawBox(128, 104, 248, 176, 0);
          },
          [] {
              drawBox(128, 104, 248, 176, 0);
              drawText("under", 140, 120, -1, 0);
          },
          [] { drawText("under", 140, 120, -1, 0); }}},
        {"BlackBoxOverThePlayFrame",
         {drawPlayFrame,
          [] {
              drawPlayFrame();
              drawBox(128, 104, 248, 176, 0);
          },
          drawPlayFrame}},
        {"HighScoreBoxOverTheMenu",
         {[] { drawText("Start game", 0, 200, -1, 2); },
          [] {
              drawText("Start game", 0, 200, -1, 2);
              drawBox(128, 104, 248, 176, 0);
          },
          [] { drawText("Start game", 0, 200, -1, 2); }}},
    };
}

bool samePicture(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(a->line[y], b->line[y], a->w * sizeof(uint32_t)) != 0) {
            return false;
        }
    }
    return true;
}

class ShownPictureTest : public ::testing::Test {
protected:
    ShownPictureTest() {
        test_media::clearBitmaps();
        fillLevelLayer(0);
        makeWindow(0x0000AA);
    }

    // A window that shows colour, new to flip.
    void makeWindow(int colour) {
        shownWindow.reset();
        shownWindow.emplace(colour);
        window = shownWindow->bitmap();
    }

    std::optional<HeadlessWindow> shownWindow;
    BITMAP* window = nullptr;
};

class ShownSceneTest : public ShownPictureTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(ShownSceneTest, WindowShowsEachFrameAndTheBackBufferIsLeftBlack) {
    BITMAP* expected = create_bitmap(kWindowWidth, kWindowHeight);
    BITMAP* black = create_bitmap(kWindowWidth, kWindowHeight);
    clear_bitmap(black);
    int number = 0;
    for (const Frame& frame : GetParam().frames) {
        frame();
        blit(backBuffer, expected, 0, 0, 0, 0, kWindowWidth, kWindowHeight);
        flip();
        EXPECT_TRUE(samePicture(window, expected)) << "frame " << number;
        EXPECT_TRUE(samePicture(backBuffer, black)) << "frame " << number;
        ++number;
    }
    destroy_bitmap(black);
    destroy_bitmap(expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShownSceneTest, ::testing::ValuesIn(scenes()),
                         [](const auto& info) { return info.param.name; });

// A black box leaves out its fill only where flip has left the back buffer black and nothing of
// this frame has been drawn yet.
class BlackBoxTest : public ShownPictureTest {
protected:
    static constexpr uint32_t kMarker = 0x2468AC;

    // Pixels of the box's inside that are not black.
    static int litInside() {
        int lit = 0;
        for (int y = 105; y < 280; ++y) {
            for (int x = 129; x < 376; ++x) {
                lit += test_media::pixel(backBuffer, x, y) != 0;
            }
        }
        return lit;
    }
};

TEST_F(BlackBoxTest, CoversWhatTheFrameDrewBeforeIt) {
    flip();
    drawAssetSprite(200, 200, ASSET_PLAYER);
    drawText("under", 140, 120, -1, 0);
    drawBox(128, 104, 248, 176, 0);
    EXPECT_EQ(litInside(), 0);
}

TEST_F(BlackBoxTest, CoversTheLevelLayersCopy) {
    flip();
    drawLevelLayer();
    drawBox(128, 104, 248, 176, 0);
    EXPECT_EQ(litInside(), 0);
}

TEST_F(BlackBoxTest, CoversABackBufferMadeAnew) {
    flip();
    windowPictureLost();
    clear_to_color(backBuffer, static_cast<int>(kMarker)); // what a new bitmap may hold
    drawBox(128, 104, 248, 176, 0);
    EXPECT_EQ(litInside(), 0);
}

TEST_F(BlackBoxTest, TextDrawnAfterItShowsAndFlipClearsIt) {
    flip();
    drawBox(128, 104, 248, 176, 0);
    drawText("over", 140, 120, -1, 0);
    EXPECT_GT(litInside(), 0);
    flip();
    EXPECT_EQ(litInside(), 0);
}

// The level layer's copy leaves the playfield as the layer is, whether it copies the whole layer
// or, onto a back buffer known black, only the cells that hold tiles.
class LevelLayerCopyTest : public ShownPictureTest {
protected:
    static int pixelsUnlikeTheLayer() {
        int unlike = 0;
        for (int y = 0; y < levelLayer->h; ++y) {
            for (int x = 0; x < levelLayer->w; ++x) {
                unlike +=
                    test_media::pixel(backBuffer, x, y) != test_media::pixel(levelLayer, x, y);
            }
        }
        return unlike;
    }

    static void drawSomeCells() {
        clearLevelLayer();
        for (int i = 0; i < 32; ++i) {
            drawTile(i, (i * 7) % 32, 1 + i % 4);
            drawTile(31 - i, i, 2);
        }
        drawTile(0, 0, 3);
        drawTile(0, 0, 0); // a tile taken away again
    }
};

TEST_F(LevelLayerCopyTest, OntoTheBlackBufferAfterAFlip) {
    drawSomeCells();
    flip();
    drawLevelLayer();
    EXPECT_EQ(pixelsUnlikeTheLayer(), 0);
}

TEST_F(LevelLayerCopyTest, OverWhatTheFrameDrewBeforeIt) {
    drawSomeCells();
    flip();
    drawBox(0, 0, 500, 500, 0xFFFFFF);
    drawLevelLayer();
    EXPECT_EQ(pixelsUnlikeTheLayer(), 0);
}

TEST_F(LevelLayerCopyTest, OfALayerPaintedOutsideTheHelpers) {
    drawSomeCells();
    flip();
    windowPictureLost();
    clear_to_color(levelLayer, static_cast<int>(0x2468AC)); // what a new bitmap may hold
    clear_to_color(backBuffer, 0);
    drawLevelLayer();
    EXPECT_EQ(pixelsUnlikeTheLayer(), 0);
}

// What flip sends, seen by painting the window over between frames in a colour that no frame
// has: flip still takes the window to show the last frame, so only the pixels it sends change.
class SentPixelsTest : public ShownPictureTest {
protected:
    static constexpr int kUnsent = 0xFE01FE;

    struct Sent {
        int pixels = 0;
        int left = kWindowWidth, top = kWindowHeight, right = -1, bottom = -1;
    };

    Sent show(const Frame& frame) {
        clear_to_color(window, kUnsent);
        frame();
        flip();
        Sent sent;
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                if (test_media::pixel(window, x, y) != static_cast<uint32_t>(kUnsent)) {
                    ++sent.pixels;
                    sent.left = std::min(sent.left, x);
                    sent.top = std::min(sent.top, y);
                    sent.right = std::max(sent.right, x);
                    sent.bottom = std::max(sent.bottom, y);
                }
            }
        }
        return sent;
    }
};

TEST_F(SentPixelsTest, IdenticalFrameSendsNothing) {
    show(drawPlayFrame);
    EXPECT_EQ(show(drawPlayFrame).pixels, 0);
}

// One pixel on the play frame, then the play frame again: each time that pixel alone is sent.
TEST_F(SentPixelsTest, OneChangedPixelSendsOneBandOfOneRow) {
    struct Dot {
        int x, y;
    };
    for (Dot dot : {Dot{257, 300}, Dot{0, 0}, Dot{511, 527}, Dot{40, 515}}) {
        show(drawPlayFrame);
        for (bool drawn : {true, false}) {
            Sent sent = show([&] {
                drawPlayFrame();
                if (drawn) {
                    drawDot(dot.x, dot.y);
                }
            });
            EXPECT_EQ(sent.pixels, 1) << dot.x << "," << dot.y << (drawn ? " drawn" : " gone");
            EXPECT_EQ(sent.left, dot.x);
            EXPECT_EQ(sent.top, dot.y);
        }
    }
}

// Two changes rows apart go as two bands, not as one spanning the rows between them.
TEST_F(SentPixelsTest, DistantChangesGoAsSeparateBands) {
    show(drawPlayFrame);
    Sent sent = show([] {
        drawPlayFrame();
        drawDot(10, 20);
        drawDot(11, 400);
    });
    EXPECT_EQ(sent.pixels, 2);
}

// Also at the address of the window it replaces, where it is most likely made.
TEST_F(SentPixelsTest, NewWindowGetsTheWholeFrameOnce) {
    show(drawPlayFrame);
    makeWindow(0x00AA00);
    Sent whole = show(drawPlayFrame);
    EXPECT_EQ(whole.pixels, kWindowWidth * kWindowHeight);
    EXPECT_EQ(show(drawPlayFrame).pixels, 0);
}

// Spans that do not fit the frame were made for another bitmap: the frame goes whole, and nothing
// outside the given rows or columns is read.
TEST(ShownPictureSpansTest, SpansThatDoNotFitTheFrameSendItWhole) {
    constexpr int kWidth = 40, kHeight = 10;
    struct Spans {
        const char* name;
        std::vector<RowSpan> rows;
    };
    const Spans cases[] = {
        {"none", {}},
        {"a row short", std::vector<RowSpan>(kHeight - 1)},
        {"a row too many", std::vector<RowSpan>(kHeight + 1)},
        {"past the right edge", std::vector<RowSpan>(kHeight, RowSpan{kWidth - 4, kWidth + 64})},
        {"before the left edge", std::vector<RowSpan>(kHeight, RowSpan{-64, 3})},
    };
    BITMAP* frame = create_bitmap(kWidth, kHeight);
    BITMAP* target = create_bitmap(kWidth, kHeight);
    for (const Spans& spans : cases) {
        ShownPicture shown(frame);
        clear_to_color(frame, 0x112233);
        shown.show(frame, target, std::vector<RowSpan>(kHeight, RowSpan{0, kWidth - 1}));
        clear_to_color(frame, 0x445566);
        shown.show(frame, target, spans.rows);
        EXPECT_TRUE(samePicture(target, frame)) << spans.name;
    }
    destroy_bitmap(target);
    destroy_bitmap(frame);
}

} // namespace
