/*
 * Drives the held arrow with one timer. A left press steps once and arms the first pause. Each
 * firing re-arms the shorter interval and steps by a size that grows with the time since the
 * press. A release or hiding stops the timer. m_held stops a second press from restarting the
 * count while a hold is in progress.
 */
#include "held_arrow_button.h"

#include <QMouseEvent>

namespace {

using namespace std::chrono_literals;

// The up-down control's pause before the first repeat, and between repeats.
constexpr ControlClock::Time kFirstRepeat = 500ms;
constexpr ControlClock::Time kRepeatInterval = 50ms;

} // namespace

HeldArrowButton::HeldArrowButton(Qt::ArrowType type, std::function<void(int)> step, QWidget* parent)
    : QToolButton(parent), m_step(std::move(step)), m_repeat([this] { repeat(); }) {
    setArrowType(type);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int HeldArrowButton::StepSizeAfter(ControlClock::Time held) {
    // Examples: held 1.9 s gives a step of 1, held 3 s gives 5, and held 6 s gives 20.
    return held >= 5s ? 20 : held >= 2s ? 5 : 1;
}

void HeldArrowButton::mousePressEvent(QMouseEvent* event) {
    QToolButton::mousePressEvent(event);
    // The base class handles the press first, so isDown already reflects it.
    if (event->button() != Qt::LeftButton || !isDown() || m_held)
        return;
    m_held = true;
    m_pressedAt = ControlClock::Now();
    m_step(1);
    m_repeat.Start(kFirstRepeat);
}

void HeldArrowButton::mouseReleaseEvent(QMouseEvent* event) {
    QToolButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        letGo();
}

void HeldArrowButton::hideEvent(QHideEvent* event) {
    // Hiding ends the hold as a release does, so the timer does not keep firing for a hidden
    // button.
    letGo();
    QToolButton::hideEvent(event);
}

void HeldArrowButton::repeat() {
    // The timer is re-armed before the isDown check, so while the pointer is off the arrow no step
    // is made, and stepping resumes when the pointer returns.
    m_repeat.Start(kRepeatInterval);
    if (isDown())
        m_step(StepSizeAfter(ControlClock::Now() - m_pressedAt));
}

void HeldArrowButton::letGo() {
    m_held = false;
    m_repeat.Stop();
}
