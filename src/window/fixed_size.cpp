#include "fixed_size.hpp"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

class fixed_size_keeper : public QObject {
public:
    explicit fixed_size_keeper(QWidget& window)
        : QObject(&window)
        , window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates states = window_.windowState();
            // A maximised or full-screen toplevel must take the compositor's size; asking for
            // the normal state back is the one way a client has to stay as it is.
            if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
                window_.setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        } else if (event->type() == QEvent::Resize && window_.size() != window_.maximumSize()) {
            // In the normal state a client may keep its own size; Qt 6.8 on Wayland takes the
            // compositor's instead. Later, not in the resize itself, which the window system is
            // still delivering.
            QTimer::singleShot(0, this, [this] {
                if (window_.size() != window_.maximumSize() &&
                    !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                    window_.resize(window_.maximumSize());
            });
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
