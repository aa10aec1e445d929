#include "secret_copy.hpp"

#include "shown_text_wipe.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QMimeData>
#include <QVariant>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Mime data that wipes what it holds when the clipboard deletes it: the text, and what the
// platform stored beside it (Wayland's UTF-8 copy of the text; Qt 6.4.2 and 6.8.2,
// docs/reliances.md).
class secret_text final : public QMimeData {
public:
    explicit secret_text(QStringView text) {
        // A buffer of its own, so that nothing the field does touches it, and the clipboard's
        // hold on it ends with this object.
        setText(text.toString());
#ifdef Q_OS_WIN
        // Qt offers a format it has no converter for as the Windows clipboard format of its name.
        const QByteArray zero(4, '\0'); // a DWORD 0
        for (const auto* name :
             {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory",
              "CanUploadToCloudClipboard", "Clipboard Viewer Ignore"})
            setData(QLatin1StringView(name), zero);
#else
        setData(u"x-kde-passwordManagerHint"_s, "secret"_ba);
#endif
    }
    secret_text(const secret_text&) = delete;
    secret_text& operator=(const secret_text&) = delete;

    ~secret_text() override {
        for (const QString& format : formats()) {
            QVariant held = QMimeData::retrieveData(format, QMetaType());
            removeFormat(format);
            // Written to only where nothing else shares it; a field that does wipes it itself.
            if (held.metaType() == QMetaType::fromType<QString>()) {
                QString text = std::exchange(held, {}).toString();
                wipe_if_last_holder(text);
            } else if (held.metaType() == QMetaType::fromType<QByteArray>()) {
                QByteArray bytes = std::exchange(held, {}).toByteArray();
                wipe_if_last_holder(bytes);
            }
        }
    }
};

} // namespace

void copy_secret(QStringView text, QClipboard::Mode mode) {
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setMimeData(new secret_text(text), mode);
}
