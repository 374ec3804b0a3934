/*
 * Tests frameStep and flip against a headless window standing in as Allegro's screen. A
 * RecordingState logs each update, draw and deletion into the shared events vector and paints its
 * colour at (3, 3), so a test sees both the order of calls and which screen's frame reached the
 * window. Tests set tickCount to the number of pending timer ticks before calling frameStep.
 */
#include "headless_window.h"
#include "main_loop.h"
#include "media.h"
#include "state.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_media::pixel;

// What the screens of a test did, in order.
std::vector<std::string> events;

// A screen that records its calls; its update and draw run an optional extra action.
class RecordingState : public State {
public:
    explicit RecordingState(std::string name, uint32_t colour = 0x00FF00)
        : State(nullptr), name(std::move(name)), colour(colour) {}
    // Logging the deletion lets a test assert that a replaced screen is gone before its successor
    // draws.
    ~RecordingState() override { events.push_back("delete " + name); }

    void update() override {
        events.push_back("update " + name);
        if (onUpdate) {
            onUpdate(); // may replace this screen: nothing of it is touched afterwards
        }
    }

    void draw() override {
        events.push_back("draw " + name);
        putpixel(backBuffer, 3, 3, static_cast<int>(colour));
        if (onDraw) {
            onDraw();
        }
    }

    std::string name;
    uint32_t colour;
    std::function<void()> onUpdate;
    std::function<void()> onDraw;
};

// Replaces the current screen the way Game::setState does.
void replaceScreen(State* next) {
    // Runs inside the current screen's update, so it deletes the screen whose update is still on
    // the stack; RecordingState::update touches none of its members after onUpdate returns.
    if (currentState) {
        delete currentState;
    }
    currentState = next;
}

// frameStep shows its frame on Allegro's screen; under SYSTEM_NONE a memory bitmap stands
// in for the window.
class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_media::clearBitmaps();
        events.clear();
        // first aliases currentState without owning it, and the tests use it only before any
        // replacement.
        currentState = first = new RecordingState("first");
    }

    void TearDown() override {
        // Deletes whichever screen is current, which is second after a replacement, so each screen
        // is deleted once.
        delete currentState;
        currentState = nullptr;
        // A tick added during a draw stays pending; zeroing it keeps it from starting a pass in
        // the next test.
        tickCount.store(0);
    }

    HeadlessWindow shownWindow{0x0000AA};
    BITMAP* window = shownWindow.bitmap();
    RecordingState* first = nullptr;
};

TEST_F(FrameStepTest, SevenPendingTicksGiveOneUpdateAndOneDraw) {
    tickCount.store(7);
    frameStep();
    EXPECT_EQ(events, (std::vector<std::string>{"update first", "draw first"}));
    EXPECT_EQ(tickCount.load(), 0);
    EXPECT_EQ(pixel(window, 3, 3), 0x00FF00u) << "the frame is shown";
    EXPECT_EQ(pixel(backBuffer, 3, 3), 0u) << "and the back buffer cleared";
}

// The 1 ms rest itself is Allegro's; SYSTEM_NONE has no timer to sleep on.
TEST_F(FrameStepTest, NoTickNeitherUpdatesDrawsNorShows) {
    putpixel(backBuffer, 7, 7, 0x123456);
    frameStep();
    EXPECT_TRUE(events.empty());
    // Nothing was flipped: the window keeps its initial 0x0000AA and the back buffer keeps what
    // was drawn.
    EXPECT_EQ(pixel(window, 7, 7), 0x0000AAu);
    EXPECT_EQ(pixel(backBuffer, 7, 7), 0x123456u);
}

TEST_F(FrameStepTest, TicksDuringTheUpdateAreDropped) {
    tickCount.store(1);
    // The count ends at 0, so ticks raised during the update never cause a catch-up pass.
    first->onUpdate = [] { tickCount.fetch_add(3); };
    frameStep();
    EXPECT_EQ(tickCount.load(), 0);
}

TEST_F(FrameStepTest, TickDuringTheDrawStartsTheNextPass) {
    tickCount.store(1);
    // This tick arrives during the draw and survives the pass, so the second frameStep runs a full
    // update and draw.
    first->onDraw = [] { tickCount.fetch_add(1); };
    frameStep();
    EXPECT_EQ(tickCount.load(), 1);
    frameStep();
    EXPECT_EQ(events, (std::vector<std::string>{"update first", "draw first", "update first",
                                                "draw first"}));
}

TEST_F(FrameStepTest, ScreenReplacedInItsUpdateIsDeletedBeforeTheNewOneDraws) {
    auto* second = new RecordingState("second", 0xFF0000);
    first->onUpdate = [second] { replaceScreen(second); };
    tickCount.store(1);
    frameStep();
    EXPECT_EQ(events, (std::vector<std::string>{"update first", "delete first", "draw second"}));
    EXPECT_EQ(currentState, second);
    EXPECT_EQ(pixel(window, 3, 3), 0xFF0000u);
}

TEST_F(FrameStepTest, PassThatEndsTheLoopStillDrawsAndShows) {
    running = 1;
    first->onUpdate = [] { running = 0; };
    tickCount.store(1);
    frameStep();
    EXPECT_EQ(running, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"update first", "draw first"}));
    EXPECT_EQ(pixel(window, 3, 3), 0x00FF00u);
}

TEST_F(FrameStepTest, FlipShowsTheBackBufferAndLeavesItBlack) {
    const int right = kWindowWidth - 1, bottom = kWindowHeight - 1;
    // Every seventh row gets the colour 0x0F0000 + y (row 14 is 0x0F000E, for example), and the
    // rows between stay black.
    for (int y = 0; y <= bottom; y += 7) {
        hline(backBuffer, 0, y, right, 0x0F0000 + y);
    }
    putpixel(backBuffer, right, bottom, 0xABCDEF);
    flip();
    int black = 0;
    int shown = 0;
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            black += pixel(backBuffer, x, y) == 0;
            uint32_t expected = y % 7 == 0 ? 0x0F0000u + y : 0u;
            if (x == right && y == bottom) {
                expected = 0xABCDEF;
            }
            shown += pixel(window, x, y) == expected;
        }
    }
    EXPECT_EQ(black, kWindowWidth * kWindowHeight);
    EXPECT_EQ(shown, kWindowWidth * kWindowHeight);
}

} // namespace
