#include "password_field.hpp"

#include "password_copies/secret_copy.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

void password_field::show_password(const QString& password) {
    replace_text(password);
}

void password_field::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Its Cut and Copy are told by their connections to the line edit's slots (made by name in
    // Qt 6.4.2, by member pointer in 6.8.2; docs/reliances.md), and made this field's.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::copy) ||
            disconnect(action, SIGNAL(triggered()), this, SLOT(copy())))
            connect(action, &QAction::triggered, this,
                    [this] { copy_selection(QClipboard::Clipboard); });
        else if (disconnect(action, &QAction::triggered, this, &QLineEdit::cut) ||
                 disconnect(action, SIGNAL(triggered()), this, SLOT(cut())))
            connect(action, &QAction::triggered, this, [this] { cut_selection(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void password_field::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool direction = key == Qt::Key_Direction_L || key == Qt::Key_Direction_R;
    if (direction || ((event->modifiers() & Qt::ControlModifier) &&
                      (key == Qt::Key_Up || key == Qt::Key_Down))) {
        // Keys Qt's line edit acts on whatever is selected (the direction it moves the cursor
        // in; its completer, which this field has not), and then copies the selection.
        if (direction)
            typed_direction_ = key == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft;
        with_selection_hidden([this, event] { wiping_field::keyPressEvent(event); });
    } else if (!edit_for_key(*event)) {
        wiping_field::keyPressEvent(event);
        return;
    }
    // As Qt's line edit ends every key it knows: the selection, if any, goes to the selection.
    copy_selection(QClipboard::Selection);
    event->accept();
}

// What Qt's line edit does (QWidgetLineControl::processKeyEvent, in its order; checked on Qt
// 6.4.2 and 6.8.2, docs/reliances.md) for
// the keys after which it copies something, through the line edit's public functions; false for
// every other key, which leaves nothing selected in an editable field, so that Qt's line edit
// copies nothing for it.
// secret_copy_test compares the field with Qt's line edit for every key Qt binds.
bool password_field::edit_for_key(const QKeyEvent& key) {
    const bool ltr = text_direction() == Qt::LeftToRight;
    const int next = cursorMoveStyle() == Qt::VisualMoveStyle || ltr ? 1 : -1;
    const auto is = [&key](QKeySequence::StandardKey standard) { return key.matches(standard); };
    if (is(QKeySequence::Undo)) {
        undo();
    } else if (is(QKeySequence::Redo)) {
        redo();
    } else if (is(QKeySequence::SelectAll)) {
        selectAll();
    } else if (is(QKeySequence::Copy)) {
        copy_selection(QClipboard::Clipboard);
    } else if (is(QKeySequence::Cut)) {
        cut_selection();
    } else if (is(QKeySequence::DeleteEndOfLine)) {
        setSelection(cursorPosition(), static_cast<int>(text().size()));
        cut_selection();
    } else if (is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock)) {
        home(true);
    } else if (is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock)) {
        end(true);
    } else if (is(QKeySequence::SelectNextChar)) {
        cursorForward(true, next);
    } else if (is(QKeySequence::SelectPreviousChar)) {
        cursorForward(true, -next);
    } else if (is(QKeySequence::SelectNextWord)) {
        ltr ? cursorWordForward(true) : cursorWordBackward(true);
    } else if (is(QKeySequence::SelectPreviousWord)) {
        ltr ? cursorWordBackward(true) : cursorWordForward(true);
    } else if (is(QKeySequence::DeleteCompleteLine)) {
        setSelection(0, static_cast<int>(text().size()));
        cut_selection();
    } else {
        return false;
    }
    return true;
}

void password_field::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line edit's own handling first: it also starts the wait for a triple-click.
    wiping_field::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void password_field::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasSelectedText() ||
        !QGuiApplication::clipboard()->supportsSelection()) {
        wiping_field::mouseReleaseEvent(event);
        return;
    }
    // Qt's line edit copies the selection to the selection as the button is released.
    with_selection_hidden([this, event] { wiping_field::mouseReleaseEvent(event); });
    copy_selection(QClipboard::Selection);
}

Qt::LayoutDirection password_field::text_direction() const {
    if (typed_direction_ != Qt::LayoutDirectionAuto || text().isEmpty())
        return typed_direction_;
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// Lets Qt's line edit handle an event with nothing selected, unseen, so that it has nothing to
// copy, and selects again what was selected: for events whose handling does not depend on it.
void password_field::with_selection_hidden(const std::function<void()>& handle) {
    const caret kept = caret_now();
    unannounced([this] { deselect(); });
    handle();
    unannounced([this, kept] { set_caret(kept); });
}

void password_field::copy_selection(QClipboard::Mode mode) const {
    // Straight from the field's text: selectedText() would make a copy of a part, freed unwiped.
    const QString shown = text();
    if (hasSelectedText() &&
        (mode == QClipboard::Clipboard || QGuiApplication::clipboard()->supportsSelection()))
        copy_secret(QStringView(shown).mid(selectionStart(), selectionLength()), mode);
}

void password_field::cut_selection() {
    if (hasSelectedText()) {
        copy_selection(QClipboard::Clipboard);
        del();
    }
}
