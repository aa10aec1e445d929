#include "wiping_field.hpp"

#include "shown_text_wipe.hpp"
#include "wipe/wipe.hpp"

#include <QAccessible>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <utility>

// The undo history's wipe relies on how Qt's line edit keeps it (QWidgetLineControl; checked on
// Qt 6.4.2 and 6.8.2, docs/reliances.md, with the tests that fail when it breaks): a std::vector of
// one record per character inserted or removed, with a record more for a selection and for a
// separator; setText clears it, which keeps its capacity and contents, and an insertion appends one
// record a character. So the records of an insertion made after the history was emptied are written
// over the old ones from the first on; once as many are written as the history may have held, none
// of the old is left, and if the vector grows meanwhile, what it gives back is already written
// over.

namespace {

void ignore(QAccessibleEvent*) {}

// The records the history has room for from the start. An edit that outgrows the history's list
// moves it, and gives the old one back to the allocator as it was, records and all: room made
// while the history holds nothing keeps a password of up to 500 characters, pasted and then
// typed over, in one list that is written over at the next press. 16 KiB a field.
constexpr qsizetype history_room = 1024;

} // namespace

wiping_field::wiping_field() {
    records_ = history_room;
    wipe_undo_history();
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
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { count_records(text.size()); });
}

wiping_field::~wiping_field() {
    keep_until_let_go(wipe_shown_text(*this));
    forget_edits();
}

void wiping_field::replace_text(const QString& text) {
    // Wiped before setText, so the old text that the accessibility bridge announces as removed
    // is wiped too.
    keep_until_let_go(wipe_shown_text(*this));
    forget_edits();
    setText(text);
}

void wiping_field::forget_edits() {
    std::vector<QString> held;
    hold_shown_text(*this, held);
    // The history's wipe lays the text out anew, and lets the layout's last copy go.
    if (wipe_undo_history())
        keep_until_let_go(wipe_let_go(*this, std::move(held)));
}

bool wiping_field::event(QEvent* event) {
    // Whatever the user does to the field (a selection, a cursor move, typing, pasting, the
    // context menu's commands) may make it copy its text anew: the copies it lets go, held here
    // meanwhile, are wiped.
    if (events_++ == 0) {
        hold_shown_text(*this, held_);
        selected_ = selectionLength();
    }
    const bool handled = QLineEdit::event(event);
    if (--events_ == 0)
        keep_until_let_go(wipe_let_go(*this, std::exchange(held_, {})));
    return handled;
}

void wiping_field::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // The paint measured a copy of the text that it built (text() + the input method's preedit,
    // through QStringBuilder in Qt 6.8; docs/reliances.md) and freed. Texts of the same size, made
    // now, get the block just given back, and are wiped. glibc's per-thread cache (blocks up to
    // about 500 characters) hands back the last block of a size it was given, and keeps 7 of a
    // size: one given while it holds 7 goes to the allocator's bins, which the 8th text of the size
    // takes from. A larger block goes to the bins at once, where the allocator may merge it with
    // free neighbours, and part of it stays. Where Qt made no copy (Qt 6.4), it is a block of its
    // own.
    constexpr qsizetype cached_characters = 500;
    constexpr int cached_blocks = 7;
    const qsizetype size = text().size();
    std::vector<QString> same_size(size <= cached_characters ? cached_blocks + 1 : 1);
    for (QString& each : same_size) {
        each = QString(size, Qt::Uninitialized);
        wipe(std::span(each.data(), static_cast<std::size_t>(each.size())));
    }
}

void wiping_field::count_records(qsizetype new_size) {
    // With nothing to undo or redo, the text was set, which empties the history and adds nothing.
    if (isUndoAvailable() || isRedoAvailable()) {
        // An edit removes the selection, or without one what the text lost, and inserts what it
        // gained beyond that; an undo or a redo adds nothing, so counting it only overestimates.
        const qsizetype removed = std::max(selected_, std::max<qsizetype>(0, size_ - new_size));
        const qsizetype inserted = std::max<qsizetype>(0, new_size - size_ + removed);
        records_ += removed + inserted + 3; // a selection, a separator, and one to spare
    }
    size_ = new_size;
    selected_ = selectionLength();
}

bool wiping_field::wipe_undo_history() {
    if (records_ == 0)
        return false;
    const QString kept = text();
    unannounced([this, &kept] {
        const caret was = caret_now();
        const int max_length = maxLength();
        const bool modified = isModified();
        setText(QString());
        setMaxLength(std::numeric_limits<int>::max());
        insert(QString(records_, u' '));
        setMaxLength(max_length);
        setText(kept); // the history emptied again
        set_caret(was);
        setModified(modified);
    });
    records_ = 0;
    size_ = kept.size();
    return true;
}

wiping_field::caret wiping_field::caret_now() const {
    return {cursorPosition(), selectionStart(), selectionLength()};
}

void wiping_field::set_caret(caret kept) {
    if (kept.length > 0 && kept.cursor == kept.start)
        setSelection(kept.start + kept.length, -kept.length);
    else if (kept.length > 0)
        setSelection(kept.start, kept.length);
    else
        setCursorPosition(kept.cursor);
}

void wiping_field::unannounced(const std::function<void()>& change) {
    const QSignalBlocker quiet(this);
    const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler(ignore);
    change();
    QAccessible::installUpdateHandler(told);
}

void wiping_field::keep_until_let_go(std::vector<QString> shared) {
    std::move(shared.begin(), shared.end(), std::back_inserter(still_shared_));
    wipe_let_go_by_others();
}

void wiping_field::wipe_let_go_by_others() {
    std::erase_if(still_shared_, [](QString& text) { return wipe_if_last_holder(text); });
}
