/*
 * Filters Qt's messages by type through one process-wide handler.
 */
#include "quiet_messages.hpp"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

void drop_all_but_fatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg)
        return;
    const QByteArray text = message.toLocal8Bit();
    // The message is an argument, not the format, so a % in it prints unchanged.
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

} // namespace

void keep_qt_messages_quiet() {
    qInstallMessageHandler(drop_all_but_fatal);
}
