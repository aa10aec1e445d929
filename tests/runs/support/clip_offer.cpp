// Offers a text on the clipboard or the primary selection, as an application does, until it is
// ended: the controls of clipboard_run beside a clipboard manager, written independently of the
// program's own copies.
//   clip_offer clipboard|primary plain|marked TEXT
// A marked text carries x-kde-passwordManagerHint reading "secret" beside it, as password
// managers mark what they copy.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4 ||
        (std::strcmp(argv[1], "clipboard") != 0 && std::strcmp(argv[1], "primary") != 0) ||
        (std::strcmp(argv[2], "plain") != 0 && std::strcmp(argv[2], "marked") != 0)) {
        std::fputs("usage: clip_offer clipboard|primary plain|marked TEXT\n", stderr);
        return 2;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromLocal8Bit(argv[3]));
    if (std::strcmp(argv[2], "marked") == 0)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(
        data, std::strcmp(argv[1], "primary") == 0 ? QClipboard::Selection : QClipboard::Clipboard);
    return app.exec();
}
