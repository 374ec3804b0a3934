#pragma once
// The time of the controls that act while they are held (the spinner's arrows), and their
// timers. The program runs on the steady clock and Qt's timers; a test can hold the clock
// instead (HeldControlClock): it stands still until the test moves it on, and each move fires
// the timers that fall due on the way, in their order and at their time.

#include <QTimer>
#include <chrono>
#include <functional>

namespace ControlClock {

using Time = std::chrono::milliseconds;

Time Now();

} // namespace ControlClock

// A one-shot timer on the controls' clock.
class ControlTimer {
public:
    explicit ControlTimer(std::function<void()> due);
    ~ControlTimer();
    ControlTimer(const ControlTimer&) = delete;
    ControlTimer& operator=(const ControlTimer&) = delete;

    // Calls the function once, after the delay; a timer started again forgets its earlier time.
    void Start(ControlClock::Time delay);
    void Stop();

private:
    friend class HeldControlClock;
    void fire();

    std::function<void()> m_due;
    QTimer m_timer;
    ControlClock::Time m_deadline{0};
};

// Holds the controls' clock for its lifetime, for a test that plays the time itself.
class HeldControlClock {
public:
    HeldControlClock();
    ~HeldControlClock();
    HeldControlClock(const HeldControlClock&) = delete;
    HeldControlClock& operator=(const HeldControlClock&) = delete;

    // Moves the time on, firing each timer that falls due on the way at its own time.
    void Advance(ControlClock::Time by);
};
