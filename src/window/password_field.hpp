#pragma once

#include "password_copies/wiping_field.hpp"

#include <QString>

class QMouseEvent;

// The output field: a line edit that shows passwords and keeps them to itself (wiping_field:
// every copy of its text that Qt lets go is wiped, and what editing left, at each new password).
// Everything else is a line edit's; a double-click selects the whole text, as for a single
// token: the symbols of a password would otherwise end a "word" part-way, and copying a
// double-clicked password would copy a fragment of it.
class password_field final : public wiping_field {
public:
    // Shows `password` in place of the field's text, as setText does (the undo history emptied,
    // so Ctrl+Z cannot bring an earlier password back).
    void show_password(const QString& password);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
