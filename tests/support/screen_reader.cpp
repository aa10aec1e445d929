// Stands in for a screen reader on the AT-SPI bus at ADDRESS, for the real program's runs: asks
// the registry for every object event, as Orca does when it starts (Qt's accessibility bridge
// sends events only while someone listens), and hears them until it is ended. The number of text
// changes it has heard goes to HEARD, rewritten at each; what they said is never kept.
// Usage: screen_reader ADDRESS HEARD
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class listener : public QObject {
    Q_OBJECT

public:
    explicit listener(QString heard)
        : heard_(std::move(heard)) {}

public Q_SLOTS:
    void text_changed(const QDBusMessage&) {
        QSaveFile out(heard_);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QByteArray::number(++count_));
            out.commit();
        }
    }

private:
    QString heard_;
    long count_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: screen_reader ADDRESS HEARD\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), u"a11y"_s);
    if (!bus.isConnected()) {
        std::fputs("screen_reader: cannot reach the AT-SPI bus\n", stderr);
        return 1;
    }
    listener heard(QString::fromLocal8Bit(argv[2]));
    bus.connect(QString(), QString(), u"org.a11y.atspi.Event.Object"_s, u"TextChanged"_s, &heard,
                SLOT(text_changed(QDBusMessage)));
    QDBusMessage registration =
        QDBusMessage::createMethodCall(u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/registry"_s,
                                       u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s);
    registration << u"object:"_s << QStringList() << QString(); // from every application
    const QDBusMessage reply = bus.call(registration);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "screen_reader: the registry refused: %s\n",
                     qPrintable(reply.errorMessage()));
        return 1;
    }
    QSaveFile ready(QString::fromLocal8Bit(argv[2]));
    if (!ready.open(QIODevice::WriteOnly) || ready.write("0") != 1 || !ready.commit())
        return 1;
    return QCoreApplication::exec();
}

#include "screen_reader.moc"
