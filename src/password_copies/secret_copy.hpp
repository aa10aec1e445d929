#pragma once

#include <QClipboard>
#include <QStringView>

// Puts `text` on the clipboard or the selection (`mode`), as QClipboard::setText does, marked
// secret so that clipboard histories leave it alone: beside the text, on Linux,
// x-kde-passwordManagerHint reading "secret" (honoured by Klipper, CopyQ and wl-clipboard's
// watch, as password managers mark what they copy); on Windows, the formats that keep it out of
// the clipboard history and the cloud (ExcludeClipboardContentFromMonitorProcessing,
// CanIncludeInClipboardHistory and CanUploadToCloudClipboard, each a DWORD 0) and the one older
// clipboard viewers skip (Clipboard Viewer Ignore). The clipboard holds a copy of its own, wiped,
// with whatever the platform added to it, once the clipboard lets it go; `text` may be a view of
// the field's own text, so that no other copy is made. An empty text is not copied, as Qt's line
// edit copies none.
void copy_secret(QStringView text, QClipboard::Mode mode);
