// The running screen counts an update off the level time before the game moves the actors, also
// in the first update after a death has restarted the level. Between two updates either order
// leaves the same state; what the actors do inside one shows the difference, here through the
// sounds that the player's update plays, which a sound driver of the test notes with the timer.
#include "draw.h"
#include "media.h"
#include "player.h"
#include "test_game.h"
#include "test_maps.h"
#include "tile_kind.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Played {
    int sample;
    int32_t timer;
    bool operator==(const Played&) const = default;
};

void PrintTo(const Played& played, std::ostream* out) {
    *out << "sample " << played.sample << " at timer " << played.timer;
}

std::vector<Played> played;

// The asset index of a sample of the game's datafile, -1 for another one.
int assetOf(const SAMPLE* sample) {
    for (int i = 0; i < ASSET_COUNT; ++i) {
        if (assets[i].dat == sample) {
            return i;
        }
    }
    return -1;
}

// A sound card for Allegro's real sound module that plays nothing: every voice ends at once.
DIGI_DRIVER makeDriver() {
    DIGI_DRIVER driver{};
    driver.id = AL_ID('T', 'S', 'N', 'D');
    driver.name = driver.desc = driver.ascii_name = "Test sound";
    driver.voices = driver.max_voices = driver.def_voices = 8;
    driver.detect = [](int input) { return input ? FALSE : TRUE; };
    driver.init = [](int input, int) { return input ? -1 : 0; };
    driver.exit = [](int) {};
    driver.init_voice = [](int, const SAMPLE* sample) {
        played.push_back({assetOf(sample), levelTimer});
    };
    driver.release_voice = [](int) {};
    driver.start_voice = [](int) {};
    driver.stop_voice = [](int) {};
    driver.loop_voice = [](int, int) {};
    driver.get_position = [](int) { return -1; };
    driver.set_position = [](int, int) {};
    driver.get_volume = [](int) { return 255; };
    driver.set_volume = [](int, int) {};
    driver.ramp_volume = [](int, int, int) {};
    driver.stop_volume_ramp = [](int) {};
    driver.get_frequency = [](int) { return 1000; };
    driver.set_frequency = [](int, int) {};
    driver.sweep_frequency = [](int, int, int) {};
    driver.stop_frequency_sweep = [](int) {};
    driver.get_pan = [](int) { return 128; };
    driver.set_pan = [](int, int) {};
    driver.sweep_pan = [](int, int, int) {};
    driver.stop_pan_sweep = [](int) {};
    driver.set_echo = [](int, int, int) {};
    driver.set_tremolo = [](int, int, int) {};
    driver.set_vibrato = [](int, int, int) {};
    return driver;
}

DIGI_DRIVER testSound = makeDriver();

_DRIVER_INFO soundDrivers[] = {
    {AL_ID('T', 'S', 'N', 'D'), &testSound, TRUE},
    {0, nullptr, FALSE},
};

class RunningTimerTest : public test_game::GameTest {
protected:
    void SetUp() override {
        previousDrivers = system_driver->digi_drivers;
        system_driver->digi_drivers = [] { return soundDrivers; };
        ASSERT_EQ(install_sound(testSound.id, MIDI_NONE, nullptr), 0) << allegro_error;
        played.clear();
    }
    void TearDown() override {
        remove_sound();
        system_driver->digi_drivers = previousDrivers;
    }

    _DRIVER_INFO* (*previousDrivers)() = nullptr;

    // One pass with K held: the player digs the brick to his lower right.
    void passDigging() {
        key[KEY_K] = 1;
        pass();
        key[KEY_K] = 0;
    }
};

TEST_F(RunningTimerTest, CountsAnUpdateBeforeThePlayerActsAlsoAfterADeath) {
    startGame({test_maps::mapFromRows({"$P.......#E#", "############"})});
    startRunning();
    passDigging();
    cell(1, 0) = Brick; // closing on the player
    pass();
    ASSERT_EQ(player().lives, 2);
    ASSERT_EQ(levelTimer, 12000) << "the level started again";
    passDigging();

    const std::vector<Played> expected = {
        {SFX_DIG, 11999},
        {SFX_DEATH, 11998},
        {SFX_DIG, 11999},
    };
    EXPECT_EQ(played, expected);
}

} // namespace
