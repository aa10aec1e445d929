#include "ui_driver.hpp"

#include "generator/alphabet.hpp"
#include "window/application.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

bool is_password(const QString& text, qsizetype length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (c.unicode() > 0x7F || simvol.find(static_cast<char>(c.unicode())) == simvol.npos)
            return false;
    return true;
}

bool click_and_dismiss_box(QPushButton* button, const std::function<void(QMessageBox&)>& seen) {
    // The box runs its own event loop inside the click; a zero timer gets a turn in it.
    bool opened = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || opened)
            return;
        opened = true;
        seen(*box);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return opened;
}

namespace {

int offscreen_unless_chosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return 1;
}

} // namespace

offscreen_window::offscreen_window(char* program_name)
    : argc_(offscreen_unless_chosen())
    , argv_{program_name, nullptr}
    , app_(start_application(argc_, argv_))
    , ui_(build_window(window_)) {
    window_.show();
    shown_ = QTest::qWaitForWindowExposed(&window_);
}
