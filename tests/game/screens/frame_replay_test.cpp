// The real screens through the main loop, with every frame checked where flip hands it over:
// the window must then show exactly the back buffer's picture, whatever flip chose to send, and
// the back buffer must be black once flip has cleared it, whatever flip chose to clear. So every
// drawing helper that the game uses is held to noting what it draws.
#include "main_loop.h"
#include "media.h"
#include "route.h"
#include "state_game_menu.h"
#include "state_game_running.h"
#include "test_game.h"
#include "test_keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::string text = fileText(path);
    return {text.begin(), text.end()};
}

int frames = 0;
int mismatches = 0;
int clearedFrames = 0;
int unclearedFrames = 0;

void checkWindow(BITMAP* frame) {
    ++frames;
    for (int y = 0; y < frame->h; ++y) {
        if (std::memcmp(frame->line[y], screen->line[y], frame->w * sizeof(uint32_t)) != 0) {
            ++mismatches;
            return;
        }
    }
}

void checkBlack(BITMAP* frame) {
    ++clearedFrames;
    const std::vector<uint32_t> black(frame->w, 0);
    for (int y = 0; y < frame->h; ++y) {
        if (std::memcmp(frame->line[y], black.data(), frame->w * sizeof(uint32_t)) != 0) {
            ++unclearedFrames;
            return;
        }
    }
}

class FrameReplayTest : public test_game::GameTest {
protected:
    FrameReplayTest() {
        frames = 0;
        mismatches = 0;
        clearedFrames = 0;
        unclearedFrames = 0;
        frameShown = checkWindow;
        frameCleared = checkBlack;
    }
    ~FrameReplayTest() override {
        frameShown = nullptr;
        frameCleared = nullptr;
    }

    State_GameRunning* running() { return dynamic_cast<State_GameRunning*>(currentState); }

    void menuFrames(int count, int heldKey = 0) {
        for (int i = 0; i < count; ++i) {
            key[heldKey] = static_cast<char>(heldKey != 0);
            pass();
        }
        key[heldKey] = 0;
    }

    // The stored route of a shipped level, until it ends, the level changes or a life is lost.
    void playRoute(const std::string& level) {
        Route route = parseRoute(fileText(std::string(KRAMBOLT_LEVELS_DIR "/") + level));
        ASSERT_TRUE(route.ok) << route.error;
        int position = running()->position;
        int lives = game->lives();
        for (uint8_t keys : keysPerUpdate(route.runs)) {
            holdKeys(keys);
            pass();
            if (!running() || running()->position != position || game->lives() != lives) {
                break;
            }
        }
        holdKeys(0);
    }
};

// The menu with its selection moving, the first level's route and its time bonus, the second
// level's route with its enemies, deaths until no life is left, the name entry, the menu again.
TEST_F(FrameReplayTest, WindowShowsEveryFrameOfAGame) {
    scratch.writeMapFile(fileBytes(KRAMBOLT_DATA_DIR "/maps.bin"));
    game = std::make_unique<Game>();
    menuFrames(40);
    menuFrames(1, KEY_DOWN); // the order mode and back, as the selection moves
    menuFrames(40);
    menuFrames(1, KEY_UP);
    menuFrames(40);
    menuFrames(1, KEY_J);
    ASSERT_NE(running(), nullptr);
    std::srand(1); // from here on the game repeats from run to run
    playRoute("01-first-steps.route");
    ASSERT_EQ(running()->position, 1) << "the first level and its time bonus are behind";
    playRoute("02-ropes-and-falls.route");
    test_keyboard::scriptLine("FRAMES");
    for (int i = 0; i < 100000 && running(); ++i) {
        pass(); // standing still until the enemies have taken every life
    }
    ASSERT_EQ(running(), nullptr) << "no life is left, Esc was never held";
    EXPECT_GT(test_keyboard::waits(), 0) << "the name entry showed its frames";
    menuFrames(40);
    EXPECT_EQ(mismatches, 0) << "of " << frames << " frames";
    EXPECT_EQ(clearedFrames, frames);
    EXPECT_EQ(unclearedFrames, 0) << "of " << clearedFrames << " frames left not black";
}

} // namespace
