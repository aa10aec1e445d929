#include "fixed_size.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// The states in which a toplevel must take the compositor's size.
constexpr Qt::WindowStates sized_by_compositor = Qt::WindowMaximized | Qt::WindowFullScreen;

class fixed_size_keeper : public QObject {
public:
    explicit fixed_size_keeper(QWidget& window)
        : QObject(&window)
        , window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        const Qt::WindowStates states = window_.windowState();
        if (event->type() == QEvent::WindowStateChange && (states & sized_by_compositor)) {
            // Asking for the normal state back is the one way a client has to stay as it is.
            window_.setWindowState(states & ~sized_by_compositor);
        } else if (event->type() == QEvent::Resize && !(states & sized_by_compositor) &&
                   window_.size() != window_.maximumSize()) {
            // In the normal state a client may keep its own size; Qt 6.8 on Wayland takes the
            // compositor's instead.
            window_.resize(window_.maximumSize());
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void keep_fixed_size(QWidget& window) {
    new fixed_size_keeper(window);
}
