/*
 * Makes a memory bitmap Allegro's screen for its lifetime and calls windowPictureLost on both
 * changes of screen.
 */
#include "headless_window.h"

#include "media.h"

HeadlessWindow::HeadlessWindow(int colour) : m_bitmap(create_bitmap(kWindowWidth, kWindowHeight)) {
    if (m_bitmap) {
        clear_to_color(m_bitmap, colour);
    }
    screen = m_bitmap;
    windowPictureLost();
}

HeadlessWindow::~HeadlessWindow() {
    screen = nullptr;
    windowPictureLost();
    if (m_bitmap) {
        destroy_bitmap(m_bitmap);
    }
}
