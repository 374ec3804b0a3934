#pragma once
// Qt widgets that stand for a window: their events go to the window first, as messages; what
// the window leaves to default handling goes on to the widget's own Qt handling.

#include <QEvent>
#include <QWidget>
#include <utility>

class CWnd;

class WindowBridge {
public:
    explicit WindowBridge(CWnd* owner) : m_owner(owner) {}
    virtual ~WindowBridge() = default;

    CWnd* owner() const { return m_owner; }
    // The window goes; the widget, which may outlive it by an event, forgets it.
    void release() { m_owner = nullptr; }
    // Whether the widget is inside its own event handling (then it is deleted later).
    bool inEvent() const { return m_eventDepth > 0; }

protected:
    bool deliver(QWidget* widget, QEvent* event);

private:
    CWnd* m_owner;
    int m_eventDepth = 0;
};

template <class Base> class BridgedWidget : public Base, public WindowBridge {
public:
    template <class... Args>
    explicit BridgedWidget(CWnd* owner, Args&&... args)
        : Base(std::forward<Args>(args)...), WindowBridge(owner) {
        this->setMouseTracking(true);
    }

protected:
    bool event(QEvent* e) override {
        const bool handled = deliver(this, e) || Base::event(e);
        // A move reaches one window, never its parent as well.
        if (e->type() == QEvent::MouseMove)
            e->accept();
        return handled;
    }
};
