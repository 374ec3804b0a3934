/*
 * Plugs a keyboard driver into Allegro whose only working hook is the wait callback. When
 * `readkey` finds the buffer empty, `waitForInput` puts the next scripted key there with
 * `simulate_keypress`. The scripted keys and the wait count live in file-local state shared by
 * every public function, and `reset` clears them along with Allegro's buffer and `key` array.
 */
#include "test_keyboard.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace test_keyboard {
namespace {

std::deque<int> scripted;
int waitCount = 0;

int initKeyboard() {
    return 0;
}
void exitKeyboard() {}

// Called by readkey while the buffer is empty: the user types the next key.
void waitForInput() {
    ++waitCount;
    if (scripted.empty()) {
        ADD_FAILURE() << "the game waited for a key that the test did not script";
        // Typing Enter anyway lets `readkey` return, so the test reports the failure instead of
        // waiting forever.
        simulate_keypress(KEY_ENTER << 8 | 13);
        return;
    }
    int next = scripted.front();
    scripted.pop_front();
    simulate_keypress(next);
}

KEYBOARD_DRIVER testKeyboard = {
    AL_ID('T', 'K', 'B', 'D'),
    "Test keyboard",
    "Test keyboard",
    "Test keyboard",
    0,
    initKeyboard,
    exitKeyboard,
    nullptr,
    nullptr,
    nullptr,
    waitForInput,
    nullptr,
    nullptr,
    nullptr,
};

_DRIVER_INFO keyboardDrivers[] = {
    {AL_ID('T', 'K', 'B', 'D'), &testKeyboard, TRUE},
    {0, nullptr, FALSE},
};

_DRIVER_INFO* listKeyboardDrivers() {
    return keyboardDrivers;
}

} // namespace

void install() {
    // After a successful `install_keyboard` the driver is set, so later calls return at once.
    if (keyboard_driver) {
        return;
    }
    // The list must be swapped in before `install_keyboard`, which picks its driver from it.
    system_driver->keyboard_drivers = listKeyboardDrivers;
    ASSERT_EQ(install_keyboard(), 0) << allegro_error;
}

void script(const std::vector<int>& keys) {
    scripted.insert(scripted.end(), keys.begin(), keys.end());
}

void scriptLine(const std::string& text) {
    for (char c : text) {
        // The cast keeps bytes above 127 positive (128..255) with a zero scancode, rather than
        // negative values.
        scripted.push_back(static_cast<unsigned char>(c));
    }
    // This is Enter with scancode `KEY_ENTER` in the high byte and carriage return 13 in the low
    // byte.
    scripted.push_back(KEY_ENTER << 8 | 13);
}

int keysLeft() {
    return static_cast<int>(scripted.size());
}

int waits() {
    return waitCount;
}

void reset() {
    scripted.clear();
    waitCount = 0;
    clear_keybuf();
    for (int i = 0; i < KEY_MAX; ++i) {
        key[i] = 0;
    }
}

} // namespace test_keyboard
