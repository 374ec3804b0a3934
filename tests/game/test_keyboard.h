#pragma once

// A keyboard for tests under SYSTEM_NONE, which has none of its own. It goes through Allegro's
// real keyboard module: the game reads the real `key` array and the real keyboard buffer
// (`readkey`, `clear_keybuf`). The "hardware" types the next scripted key whenever the game
// waits in `readkey` with an empty buffer, so a test scripts what the user will type and no
// wait can hang.

#include <string>
#include <vector>

namespace test_keyboard {

// Installs the test keyboard once per process; later calls do nothing.
void install();

// Keys the user types from now on, one each time the game waits for a key; each value is what
// `readkey` returns (scancode << 8 | character).
void script(const std::vector<int>& keys);

// A text and then Enter, as typed characters.
void scriptLine(const std::string& text);

// Scripted keys not yet typed.
int keysLeft();

// Times the game waited for a key since the last reset; a wait with nothing scripted fails the
// running test and types Enter so that the game goes on.
int waits();

// Empties the script, the keyboard buffer and the `key` array, and zeroes the wait count.
void reset();

} // namespace test_keyboard
