#include "shown_text_wipe.hpp"

#include "wipe/wipe.hpp"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <span>

// This relies on how Qt's line edit keeps its text and on QString's holder count
// (QWidgetLineControl, QArrayData; checked on Qt 6.4.2 and 6.8.2, docs/reliances.md, where the
// tests that fail when it breaks are named):
// - text() returns the field's own buffer, shared, not a copy, and setText keeps the QString
//   it is given, shared, as that buffer;
// - displayText() returns the buffer the text layout is drawn from: the one copy of the text Qt
//   makes, where control characters are replaced by spaces. The layout holds it twice once it
//   has laid the text out (as its text and in its layout data), and no one outside the field.
// QString shares its buffer among copies, and data_ptr() reaches it without detaching: the wipe
// writes into the very buffer Qt holds. A buffer is written to only while its holders are
// exactly the field's and this code's, so nobody else ever sees the zeros; any other count (a
// holder more, such as the clipboard, or one fewer, a Qt that keeps its text otherwise) leaves
// it to be wiped once this code is its last holder. Static text, a literal, has no buffer to
// count and is never written.

namespace {

// How many QStrings (or QByteArrays) share `text`'s buffer; 0 for none, as for static text.
template <class Text>
int holders(Text& text) {
    const auto* data = text.data_ptr().d_ptr();
    return data == nullptr ? 0 : data->ref_.loadRelaxed();
}

template <class Text>
void wipe_in_place(Text& text) {
    wipe(std::span(text.data_ptr().data(), static_cast<std::size_t>(text.size())));
}

template <class Text>
bool wipe_if_alone(Text& text) {
    if (text.isEmpty())
        return true;
    if (holders(text) != 1)
        return false;
    wipe_in_place(text);
    return true;
}

bool same_buffer(const QString& a, const QString& b) {
    return a.constData() == b.constData();
}

// Wipes `copy` if its holders are exactly the `known` ones (this copy among them); otherwise
// adds it to `shared`, to be wiped once nothing else holds it.
void wipe_if_held_by_exactly(QString& copy, int known, std::vector<QString>& shared) {
    const int held = holders(copy);
    if (copy.isEmpty() || held < 1)
        return;
    if (held == known)
        wipe_in_place(copy);
    else
        shared.push_back(copy);
}

} // namespace

std::vector<QString> wipe_shown_text(QLineEdit& field) {
    std::vector<QString> shared;
    QString text = field.text();
    QString shown = field.displayText();
    if (same_buffer(text, shown))
        return shared;                         // not as this expects: nothing is written
    wipe_if_held_by_exactly(shown, 3, shared); // the layout, twice, and this copy
    wipe_if_held_by_exactly(text, 2, shared);  // the field and this copy
    return shared;
}

void hold_shown_text(const QLineEdit& field, std::vector<QString>& held) {
    held.push_back(field.text());
    held.push_back(field.displayText());
}

std::vector<QString> wipe_let_go(const QLineEdit& field, std::vector<QString> held) {
    // One copy of each buffer: the others would count as further holders.
    std::sort(held.begin(), held.end(), [](const QString& a, const QString& b) {
        return std::less<>()(a.constData(), b.constData());
    });
    held.erase(std::unique(held.begin(), held.end(), same_buffer), held.end());
    std::vector<QString> shared;
    const QString text = field.text();
    const QString shown = field.displayText();
    for (QString& copy : held)
        if (!same_buffer(copy, text) && !same_buffer(copy, shown))
            wipe_if_held_by_exactly(copy, 1, shared);
    return shared;
}

bool wipe_if_last_holder(QString& text) {
    return wipe_if_alone(text);
}

bool wipe_if_last_holder(QByteArray& bytes) {
    return wipe_if_alone(bytes);
}
