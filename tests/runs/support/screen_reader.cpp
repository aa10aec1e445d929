// Stands in for a screen reader on the AT-SPI bus at ADDRESS, for the real program's runs: asks
// the registry for every object and focus event, as Orca does when it starts (Qt's accessibility
// bridge sends events only while someone listens), and hears them until it is ended. With "read",
// after an insertion it reads the whole text of the object that changed, as Orca does to present
// it. The number of text changes it has heard goes to HEARD, rewritten at each: removals, and
// insertions that bring a password of LENGTH characters of the alphabet (an insertion without
// one is not counted), each counted once the text is read. What they said, or read, is never
// kept.
// Usage: screen_reader ADDRESS HEARD LENGTH [read]
#include "generator/alphabet.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

class listener : public QObject {
    Q_OBJECT

public:
    listener(QDBusConnection bus, QString heard, qsizetype length, bool reads)
        : bus_(std::move(bus))
        , heard_(std::move(heard))
        , length_(length)
        , reads_(reads) {}

public Q_SLOTS:
    // The signal's arguments: the kind of change, its position and length, the text, and more.
    void text_changed(const QDBusMessage& change) {
        const QList<QVariant> arguments = change.arguments();
        if (arguments.size() < 4)
            return;
        const QString kind = arguments[0].toString();
        const QString text = qvariant_cast<QDBusVariant>(arguments[3]).variant().toString();
        const auto in_alphabet = [](QChar c) {
            return c.unicode() < 0x80 &&
                   simvol.find(static_cast<char>(c.unicode())) != std::string_view::npos;
        };
        const bool password =
            text.size() == length_ && std::all_of(text.begin(), text.end(), in_alphabet);
        if (kind != u"delete"_s && !(kind == u"insert"_s && password))
            return;
        if (reads_ && kind == u"insert"_s) {
            QDBusMessage read = QDBusMessage::createMethodCall(
                change.service(), change.path(), u"org.a11y.atspi.Text"_s, u"GetText"_s);
            read << 0 << -1;
            bus_.call(read, QDBus::Block, 10000);
        }
        QSaveFile out(heard_);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QByteArray::number(++count_));
            out.commit();
        }
    }

private:
    QDBusConnection bus_;
    QString heard_;
    qsizetype length_;
    bool reads_;
    long count_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qsizetype length = argc == 4 || argc == 5 ? QByteArray(argv[3]).toLongLong() : 0;
    const bool reads = argc == 5 && QByteArray(argv[4]) == "read";
    if (length < 1 || (argc == 5 && !reads)) {
        std::fputs("usage: screen_reader ADDRESS HEARD LENGTH [read]\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), u"a11y"_s);
    if (!bus.isConnected()) {
        std::fputs("screen_reader: cannot reach the AT-SPI bus\n", stderr);
        return 1;
    }
    listener heard(bus, QString::fromLocal8Bit(argv[2]), length, reads);
    bus.connect(QString(), QString(), u"org.a11y.atspi.Event.Object"_s, u"TextChanged"_s, &heard,
                SLOT(text_changed(QDBusMessage)));
    for (const QString& events : {u"object:"_s, u"focus:"_s}) {
        QDBusMessage registration = QDBusMessage::createMethodCall(
            u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/registry"_s,
            u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s);
        registration << events << QStringList() << QString(); // from every application
        const QDBusMessage reply = bus.call(registration);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "screen_reader: the registry refused: %s\n",
                         qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    QSaveFile ready(QString::fromLocal8Bit(argv[2]));
    if (!ready.open(QIODevice::WriteOnly) || ready.write("0") != 1 || !ready.commit())
        return 1;
    return QCoreApplication::exec();
}

#include "screen_reader.moc"
