/*
 * Runs the controls' one-shot timers, either on Qt timers against the steady clock or on a held
 * time that only Advance moves. The file-level held pointer is the state they share. Now reads it,
 * while Start and Stop add and remove timers on its waiting list instead of using the Qt timer.
 * Advance fires the waiting timers in deadline order. A timer started before the clock was held
 * keeps its Qt timer.
 */
#include "control_clock.h"

#include <algorithm>
#include <vector>

namespace {

struct HeldTime {
    ControlClock::Time now;
    std::vector<ControlTimer*> waiting;
};

// Set while a test holds the clock.
HeldTime* held = nullptr;

} // namespace

ControlClock::Time ControlClock::Now() {
    if (held)
        return held->now;
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

ControlTimer::ControlTimer(std::function<void()> due) : m_due(std::move(due)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // The QTimer is the connection's context, so the connection ends with the ControlTimer.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
}

ControlTimer::~ControlTimer() {
    Stop();
}

void ControlTimer::Start(ControlClock::Time delay) {
    Stop();
    // The deadline is recorded in both modes, but only Advance reads it.
    m_deadline = ControlClock::Now() + delay;
    if (held)
        held->waiting.push_back(this);
    else
        m_timer.start(delay);
}

void ControlTimer::Stop() {
    m_timer.stop();
    if (held)
        std::erase(held->waiting, this);
}

void ControlTimer::fire() {
    // The timer is stopped before the callback runs, so the callback may start it again.
    Stop();
    m_due();
}

HeldControlClock::HeldControlClock() {
    held = new HeldTime{ControlClock::Now(), {}};
}

HeldControlClock::~HeldControlClock() {
    // Timers still waiting belong to the held time and go with it.
    delete held;
    // Cleared so that Now and Start go back to the steady clock and Qt timers.
    held = nullptr;
}

void HeldControlClock::Advance(ControlClock::Time by) {
    const ControlClock::Time until = held->now + by;
    for (;;) {
        // The earliest timer is searched afresh each round, because a fired callback may start or
        // stop timers, including itself.
        const auto next = std::min_element(held->waiting.begin(), held->waiting.end(),
                                           [](const ControlTimer* a, const ControlTimer* b) {
                                               return a->m_deadline < b->m_deadline;
                                           });
        if (next == held->waiting.end() || (*next)->m_deadline > until)
            break;
        // For example, with now = 100, by = 50 and timers due at 120 and 130, they fire at 120 and
        // 130, and the time ends at 150. max keeps the time from going back.
        held->now = std::max(held->now, (*next)->m_deadline);
        (*next)->fire();
    }
    held->now = until;
}
