#pragma once

#include <QLineEdit>

class QMouseEvent;

// A line edit in which a double-click selects the whole text, as for a single token: the symbols
// of a password would otherwise end a "word" part-way, and copying a double-clicked password
// would copy a fragment of it. Everything else (drag, keyboard, triple-click) is a line edit's.
class whole_text_field final : public QLineEdit {
protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
