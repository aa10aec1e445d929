#pragma once

#include <QLineEdit>
#include <QString>

#include <vector>

class QEvent;
class QMouseEvent;

// The output field: a line edit that shows passwords and keeps them to itself. Every buffer of
// its text that Qt gives back is wiped first: when a password replaces the last, when the user
// selects, moves the cursor or types in it, and when the field is destroyed. A text that the
// clipboard still holds (the user copied it) stays intact there, and is wiped once the clipboard
// lets it go. Everything else is a line edit's; a double-click selects the whole text, as for a
// single token: the symbols of a password would otherwise end a "word" part-way, and copying a
// double-clicked password would copy a fragment of it.
class password_field final : public QLineEdit {
public:
    password_field();
    ~password_field() override;
    password_field(const password_field&) = delete;
    password_field& operator=(const password_field&) = delete;

    // Shows `password` in place of the field's text, as setText does (the undo history emptied,
    // so Ctrl+Z cannot bring an earlier password back).
    void show_password(const QString& password);

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void keep_until_let_go(std::vector<QString> shared);
    void wipe_let_go_by_others();

    int events_ = 0;                    // events being handled, nested ones included
    std::vector<QString> held_;         // every text shown since the outermost one began
    std::vector<QString> still_shared_; // texts let go by the field that something else holds
};
