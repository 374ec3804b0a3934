#pragma once
// An arrow of the up-down control. It steps once when pressed, then again and again while it is
// held, after a first pause; the longer it is held, counted from the press, the larger the
// step: 1, then 5 from two seconds on, then 20 from five. With the button held but the pointer
// off the arrow, it pauses, as the desktop's arrows do.

#include "control_clock.h"

#include <QToolButton>
#include <functional>

class HeldArrowButton : public QToolButton {
public:
    // step is called with the size of each step.
    HeldArrowButton(Qt::ArrowType type, std::function<void(int)> step, QWidget* parent);

    static int StepSizeAfter(ControlClock::Time held);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void repeat();
    void letGo();

    std::function<void(int)> m_step;
    ControlTimer m_repeat;
    ControlClock::Time m_pressedAt{0};
    bool m_held = false;
};
