#pragma once

#include <allegro.h>

// A memory bitmap of the window's size as Allegro's screen while it lives, filled with one
// colour and new to flip.
class HeadlessWindow {
public:
    explicit HeadlessWindow(int colour = 0);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // None when it could not be made.
    BITMAP* bitmap() const { return m_bitmap; }

private:
    BITMAP* m_bitmap;
};
