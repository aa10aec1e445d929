#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QLineEdit;

// A line edit keeps its text in two buffers: the text itself, and the copy its text layout is
// drawn from. Qt gives either back to the allocator unwiped when it replaces it: when the text
// is set, and whenever the layout's copy is made anew (a selection, a cursor move, typing). These
// functions wipe them first; a buffer that something else still shares (the clipboard, after the
// whole text was copied) is never written to, but returned, to be wiped once it is let go
// (wipe_if_last_holder).

// Wipes, in place, both buffers of what `field` shows now: before its text is replaced or the
// field is destroyed.
std::vector<QString> wipe_shown_text(QLineEdit& field);

// Adds both buffers of what `field` shows now to `held`: while held, neither goes back to the
// allocator.
void hold_shown_text(const QLineEdit& field, std::vector<QString>& held);

// Of what was `held`, the buffers the field no longer uses: wiped where nothing else holds them;
// those that something else still holds are returned.
std::vector<QString> wipe_let_go(const QLineEdit& field, std::vector<QString> held);

// Wipes `text` in place when this copy is the last holder of its buffer; returns whether it did
// (or there was nothing to wipe). Static text is never written.
bool wipe_if_last_holder(QString& text);
bool wipe_if_last_holder(QByteArray& bytes);
