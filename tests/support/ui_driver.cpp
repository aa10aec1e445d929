#include "ui_driver.hpp"

#include "generator/alphabet.hpp"
#include "startup/application.hpp"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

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

void use_offscreen_platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TEST_FONT_DIR
    // On Windows the offscreen platform reads fonts from Qt's own lib/fonts folder alone, which
    // no Qt installs, so the tests bring theirs: Arial itself, or Liberation Sans, made to
    // Arial's metrics, standing in for it as fontconfig makes it stand in on Linux.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", TEST_FONT_DIR);
    QFont::insertSubstitution(u"Arial"_s, u"Liberation Sans"_s);
#endif
}

offscreen_window::offscreen_window(char* program_name)
    : argc_((use_offscreen_platform(), 1))
    , argv_{program_name, nullptr}
    , app_(start_application(argc_, argv_))
    , ui_(build_window(window_)) {
    window_.show();
    shown_ = QTest::qWaitForWindowExposed(&window_);
}
