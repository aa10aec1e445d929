#pragma once

#include "password_copies/wiping_field.hpp"

#include <QClipboard>
#include <QString>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;

// The output field: a line edit that shows passwords and keeps them to itself (wiping_field:
// every copy of its text that Qt lets go is wiped, and what editing left, at each new password).
// Everything else is a line edit's, except:
// - a double-click selects the whole text, as for a single token: the symbols of a password
//   would otherwise end a "word" part-way, and copying a double-clicked password would copy a
//   fragment of it;
// - every copy it makes, to the clipboard or to the selection (X11's and Wayland's primary
//   selection, set at every selection), is marked secret (copy_secret), so that clipboard
//   histories leave it alone. Qt's line edit would copy unmarked, and the mark must be there from
//   the first offer, so the field makes those copies itself: for the keys that copy, select or
//   keep a selection, for the context menu's Cut and Copy, and when a mouse selection ends.
//   For an editable field, as the program's is: a read-only line edit copies again after keys
//   that change nothing there.
class password_field final : public wiping_field {
public:
    // Shows `password` in place of the field's text, as setText does (the undo history emptied,
    // so Ctrl+Z cannot bring an earlier password back).
    void show_password(const QString& password);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool edit_for_key(const QKeyEvent& key);
    Qt::LayoutDirection text_direction() const;
    void with_selection_hidden(const std::function<void()>& handle);
    void copy_selection(QClipboard::Mode mode) const;
    void cut_selection();

    // The direction Qt's line edit moves the cursor in: set by the direction keys, or else the
    // text's own.
    Qt::LayoutDirection typed_direction_ = Qt::LayoutDirectionAuto;
};
