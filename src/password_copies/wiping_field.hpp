#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <vector>

class QEvent;
class QPaintEvent;

// A line edit that keeps what it shows to itself: every copy of its text that Qt lets go, and
// everything its editing leaves behind, is wiped.
// - Qt's line edit keeps its text in two buffers, the text and its layout's copy, and makes them
//   anew as the text changes and as the user selects or moves the cursor (shown_text_wipe): the
//   copies it lets go are wiped, when the text is replaced and after every event. A text that
//   something else still shares (the clipboard, after the whole text was copied) is never
//   written to, and is wiped once the last other holder lets it go.
// - Its undo history keeps one record a character of everything typed, pasted or removed (a
//   password pasted into the field, or typed over, whole, and backwards as it was removed), in a
//   list that setting the text empties but never clears. forget_edits() writes as many harmless
//   records over it as it may hold (counted as the user edits) and empties it, with the text,
//   the cursor and the selection as they were, and no signal or screen reader told. The list
//   is made large from the start, since one it outgrows is let go unwiped.
// - Qt 6.8's line edit also builds a copy of its text in every paint, to measure it, and frees it
//   at once: it is written over as the paint ends, whole up to about 500 characters.
// What this relies on inside Qt and glibc is listed, with its tests, in docs/reliances.md.
// For fields without an input mask or a validator, as the program's are.
class wiping_field : public QLineEdit {
public:
    wiping_field();
    ~wiping_field() override;
    wiping_field(const wiping_field&) = delete;
    wiping_field& operator=(const wiping_field&) = delete;

    // Shows `text` in place of the field's, as setText does (the undo history emptied), with
    // everything the field held of the old one wiped.
    void replace_text(const QString& text);

    // Wipes what the user's editing left in the field: at the end of an edit, since Ctrl+Z can no
    // longer undo it. Costs nothing when the user has not edited since the last time.
    void forget_edits();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The cursor and the selection, in either direction.
    struct caret {
        int cursor;
        int start;
        int length;
    };
    caret caret_now() const;
    void set_caret(caret kept);

    // Runs `change` with no signal emitted and nothing told to a screen reader: for a change that
    // is undone within the same event, which the user never sees.
    void unannounced(const std::function<void()>& change);

private:
    bool wipe_undo_history();
    void count_records(qsizetype new_size);
    void keep_until_let_go(std::vector<QString> shared);
    void wipe_let_go_by_others();

    int events_ = 0;                    // events being handled, nested ones included
    std::vector<QString> held_;         // every text shown since the outermost one began
    std::vector<QString> still_shared_; // texts let go by the field that something else holds
    qsizetype size_ = 0;                // the text's length before the next change
    qsizetype selected_ = 0;            // the selection's length as the outermost event began
    qsizetype records_ = 0; // how many records the history may have held since it was wiped
};
