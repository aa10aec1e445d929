#include "password_field.hpp"

#include "password_copies/shown_text_wipe.hpp"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <utility>

password_field::password_field() {
    // The clipboard lets a copy go when something else is copied, here or in another program.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this] { wipe_let_go_by_others(); });
    // One event may make the line edit copy its text anew more than once (a double-click selects
    // a word, then the whole text); each copy it makes is held from its signal on.
    const auto hold = [this] {
        if (events_ > 0)
            hold_shown_text(*this, held_);
    };
    connect(this, &QLineEdit::textChanged, this, hold);
    connect(this, &QLineEdit::selectionChanged, this, hold);
    connect(this, &QLineEdit::cursorPositionChanged, this, hold);
}

password_field::~password_field() {
    wipe_shown_text(*this);
    wipe_let_go_by_others();
}

void password_field::show_password(const QString& password) {
    // Wiped before setText, so the old text that the accessibility bridge announces as removed
    // is wiped too.
    keep_until_let_go(wipe_shown_text(*this));
    setText(password);
}

bool password_field::event(QEvent* event) {
    // Whatever the user does to the field (a selection, a cursor move, typing, pasting, the
    // context menu's commands) may make it copy its text anew: the copies it lets go, held here
    // meanwhile, are wiped.
    if (events_++ == 0)
        hold_shown_text(*this, held_);
    const bool handled = QLineEdit::event(event);
    if (--events_ == 0)
        keep_until_let_go(wipe_let_go(*this, std::exchange(held_, {})));
    return handled;
}

void password_field::keep_until_let_go(std::vector<QString> shared) {
    std::move(shared.begin(), shared.end(), std::back_inserter(still_shared_));
    wipe_let_go_by_others();
}

void password_field::wipe_let_go_by_others() {
    std::erase_if(still_shared_, [](QString& text) { return wipe_if_last_holder(text); });
}

void password_field::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line edit's own handling first: it also starts the wait for a triple-click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}
