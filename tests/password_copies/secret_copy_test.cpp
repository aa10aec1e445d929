/*
 * Drives the password field by keys, menu and mouse, and judges the clipboard data each action
 * offers. A listener on the clipboard's change signal stores each offer's mode, mark and text in a
 * shared list, which the tests read after the action; the list has to be emptied after any set-up
 * that itself writes to the clipboard. One test runs rows of copying actions against an expected
 * copy and remaining text. The other puts a plain line edit and a password field into the same
 * state, presses the same key in both and compares the results.
 */
#include "startup/toolkit_translation.hpp"
#include "widget_test.hpp"
#include "window/password_field.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a clipboard history looks for to leave a copy alone, and what the copy must still offer.
bool marked_secret(const QMimeData& data) {
#ifdef Q_OS_WIN
    // Each named format must hold exactly four zero bytes. QMimeData returns an empty array for a
    // format it lacks, so a missing mark fails the same comparison as a wrong one.
    const QByteArray zero(4, '\0');
    QStringList formats{u"text/plain"_s};
    for (const auto* name :
         {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory",
          "CanUploadToCloudClipboard", "Clipboard Viewer Ignore"}) {
        const QString format = QLatin1StringView(name);
        if (data.data(format) != zero)
            return false;
        formats << format;
    }
#else
    const QStringList formats{u"text/plain"_s, u"x-kde-passwordManagerHint"_s};
    if (data.data(u"x-kde-passwordManagerHint"_s) != "secret")
        return false;
#endif
    // Both lists are sorted because the order of formats does not matter here. Equality then
    // rejects an extra format, such as HTML, as well as a missing one.
    QStringList offered = data.formats();
    offered.sort();
    QStringList expected = formats;
    expected.sort();
    return offered == expected;
}

// Two names are enough: the find buffer is filtered out before an offer is stored.
const char* mode_name(QClipboard::Mode mode) {
    return mode == QClipboard::Clipboard ? "the clipboard" : "the selection";
}

// One key, as pressed, for messages.
QString key_name(QKeyCombination key) {
    // The number tells apart keys whose text is empty or hard to read. Ctrl+C gives "Ctrl+C
    // (0x4000043)": 0x4000000 for Ctrl plus 0x43 for C.
    return QKeySequence(key).toString() + u" (0x"_s + QString::number(key.toCombined(), 16) + u')';
}

// Every key Qt binds to a standard action on this platform, and the few it knows beside them.
std::vector<QKeyCombination> every_bound_key() {
    // Standard keys without a binding on this platform add nothing, and of a binding only its
    // first key combination is taken. A key bound to two actions appears twice, which only repeats
    // a comparison.
    std::vector<QKeyCombination> keys;
    const QMetaEnum standard = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < standard.keyCount(); ++i)
        for (const QKeySequence& sequence :
             QKeySequence::keyBindings(QKeySequence::StandardKey(standard.value(i))))
            keys.push_back(sequence[0]);
    for (const QKeyCombination other :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_Up),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Down), QKeyCombination(Qt::Key_Direction_L),
          QKeyCombination(Qt::Key_Direction_R), QKeyCombination(Qt::Key_X),
          QKeyCombination(Qt::Key_Backspace), QKeyCombination(Qt::Key_Escape)})
        keys.push_back(other);
    return keys;
}

// Takes the base class, so the same call serves the plain line edit and the password field.
void press_key(QLineEdit& field, QKeyCombination key) {
    QTest::keyClick(&field, key.key(), key.keyboardModifiers());
}

} // namespace

// Every copy the output field makes, whichever way the user copies, is marked secret from the
// moment it is offered and holds what a copy holds; and the field answers every key as Qt's line
// edit does.
class SecretCopyTest : public widget_test {
    Q_OBJECT

    // What was put on the clipboard or the selection, each time, as it was offered.
    struct offer {
        // Holds values and no pointer to the clipboard's data, since the clipboard may replace
        // that data before the test looks at the offers.
        QClipboard::Mode mode;
        bool marked;
        QString text;
    };
    // Grows with each signal until cleared. An unmarked offer left over from set-up would fail the
    // test that reads the list.
    std::vector<offer> offers;

    // Called once for each row, with this object as the receiver, so that cleanup can remove the
    // connection. Connections left in place would add up and record each offer several times.
    void watch_offers() {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode mode) {
                    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
                    // An emptied clipboard may have no data to judge, and the find buffer holds
                    // search text, not a copy.
                    if (data != nullptr && mode != QClipboard::FindBuffer)
                        offers.push_back({mode, marked_secret(*data), data->text()});
                });
    }

    // The menu a right-click opens on the output field, and its action with this text.
    QAction* menu_action(const QString& text) {
        // The event is sent straight to the field, and the menu is then picked up as the active
        // popup. Null means that no menu opened or that it has no such action. The menu is still
        // open on return; cleanup closes it.
        const QPoint at = ui.password_entry->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, ui.password_entry->mapToGlobal(at));
        QApplication::sendEvent(ui.password_entry, &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return nullptr;
        // A menu text may carry its shortcut after a tab, so only the part before it is compared.
        // The "&" of the mnemonic stays and must be in the text asked for.
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == text)
                return action;
        return nullptr;
    }

    static bool has_selection() { return QGuiApplication::clipboard()->supportsSelection(); }

private Q_SLOTS:
    // The menu rows look up their actions by Russian text, so this must come before any menu is
    // built.
    void initTestCase() { use_russian_toolkit_texts(); }

    void init() {
        QVERIFY(open_window());
        ui.password_entry->show_password(u"kpMz%hWL7J&9"_s);
        // Replaces what the previous row left, so a key that copies nothing cannot pass on an old
        // copy. It comes before the watching starts because this text carries no mark.
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        offers.clear();
        watch_offers();
    }

    void cleanup() {
        // Disconnected first, so that closing the popup and the window records nothing more.
        disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
    }

    // Copied by every key bound to copying or cutting here, by the context menu, and, where
    // there is a selection (X11 and Wayland), by selecting with the keyboard and the mouse.
    void everyWayOfCopyingIsMarked_data() {
        QTest::addColumn<std::function<void(password_field&)>>("copy");
        QTest::addColumn<QClipboard::Mode>("mode");
        QTest::addColumn<QString>("copied");
        // The text the field must show afterwards: unchanged by a copy, and without the copied
        // part after a cut or a deletion.
        QTest::addColumn<QString>("left");
        // Characters 2 to 7 of "kpMz%hWL7J&9" are "Mz%hWL"; cutting them leaves "kp" and "7J&9".
        const auto select_middle = [](password_field& field) { field.setSelection(2, 6); };
        const auto rows = [&](QKeySequence::StandardKey standard, const char* what,
                              const QString& copied, const QString& left,
                              const std::function<void(password_field&)>& before) {
            for (const QKeySequence& sequence : QKeySequence::keyBindings(standard)) {
                const QKeyCombination key = sequence[0];
                // The step and the key are captured by value, because the row runs after this
                // function has returned.
                QTest::addRow("%s, %s", what, qPrintable(key_name(key)))
                    << std::function<void(password_field&)>([before, key](password_field& field) {
                           before(field);
                           press_key(field, key);
                       })
                    << QClipboard::Clipboard << copied << left;
            }
        };
        rows(QKeySequence::Copy, "copy", u"Mz%hWL"_s, u"kpMz%hWL7J&9"_s, select_middle);
        rows(QKeySequence::Cut, "cut", u"Mz%hWL"_s, u"kp7J&9"_s, select_middle);
        // With the cursor at 4, "kpMz" stands before it and "%hWL7J&9" after it. Deleting to the
        // end or the whole line is expected to copy what it removes.
        rows(QKeySequence::DeleteEndOfLine, "delete to the end", u"%hWL7J&9"_s, u"kpMz"_s,
             [](password_field& field) { field.setCursorPosition(4); });
        rows(QKeySequence::DeleteCompleteLine, "delete the line", u"kpMz%hWL7J&9"_s, QString(),
             [](password_field& field) { field.setCursorPosition(4); });
        QTest::newRow("the menu's Copy")
            << std::function<void(password_field&)>([this, select_middle](password_field& field) {
                   // The selection comes before the menu: Qt enables Copy and Cut by what is
                   // selected when the menu is built, and a disabled action ignores its trigger.
                   select_middle(field);
                   menu_action(u"&Копировать"_s)->trigger();
               })
            << QClipboard::Clipboard << u"Mz%hWL"_s << u"kpMz%hWL7J&9"_s;
        QTest::newRow("the menu's Cut")
            << std::function<void(password_field&)>([this, select_middle](password_field& field) {
                   select_middle(field);
                   menu_action(u"&Вырезать"_s)->trigger();
               })
            << QClipboard::Clipboard << u"Mz%hWL"_s << u"kp7J&9"_s;

        const QString whole = u"kpMz%hWL7J&9"_s;
        // Selecting must not change the text, so these rows all expect the whole password to
        // remain.
        const auto selected = [&](const char* what, const QString& copied,
                                  const std::function<void(password_field&)>& select) {
            QTest::newRow(what) << select << QClipboard::Selection << copied << whole;
        };
        selected("Ctrl+A", whole, [](password_field& field) {
            press_key(field, QKeySequence(QKeySequence::SelectAll)[0]);
        });
        selected("Shift+Left twice", u"&9"_s, [](password_field& field) {
            // Puts the cursor after the last character with nothing selected, so two steps to the
            // left take "&9".
            field.end(false);
            press_key(field, QKeyCombination(Qt::ShiftModifier, Qt::Key_Left));
            press_key(field, QKeyCombination(Qt::ShiftModifier, Qt::Key_Left));
        });
        selected("Shift+End", u"%hWL7J&9"_s, [](password_field& field) {
            field.setCursorPosition(4);
            press_key(field, QKeyCombination(Qt::ShiftModifier, Qt::Key_End));
        });
        // QTest's double-click ends at the second press; a user's ends with the release.
        selected("a double-click", whole, [](password_field& field) {
            QTest::mouseDClick(&field, Qt::LeftButton, {}, field.rect().center());
            QTest::mouseRelease(&field, Qt::LeftButton, {}, field.rect().center());
        });
        selected("a triple-click", whole, [](password_field& field) {
            QTest::mouseDClick(&field, Qt::LeftButton, {}, field.rect().center());
            QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
        });
        selected("a drag over the middle", u"hWL7"_s, [](password_field& field) {
            // Finds the point of a text position by moving the cursor there and reading its
            // rectangle, which holds for any font.
            const auto at = [&field](int position) {
                field.setCursorPosition(position);
                return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            };
            // Both points are taken before the press, since measuring moves the cursor and would
            // disturb a selection under way. From 5 to 9 the drag covers "hWL7".
            const QPoint from = at(5);
            const QPoint to = at(9);
            QTest::mousePress(&field, Qt::LeftButton, {}, from);
            QTest::mouseMove(&field, to);
            QTest::mouseRelease(&field, Qt::LeftButton, {}, to);
        });
    }

    void everyWayOfCopyingIsMarked() {
        QFETCH(std::function<void(password_field&)>, copy);
        QFETCH(QClipboard::Mode, mode);
        QFETCH(QString, copied);
        QFETCH(QString, left);
        // The selection rows are added on all platforms and skipped here, where the mode is known.
        if (mode == QClipboard::Selection && !has_selection())
            QSKIP("this platform has no selection");
        copy(*ui.password_entry);
        QCOMPARE(ui.password_entry->text(), left);
        QCOMPARE(QGuiApplication::clipboard()->text(mode), copied);
        // One offer must match both mode and text, but all must be marked, including those made on
        // the way, such as a shorter selection before the final one.
        bool offered = false;
        for (const offer& each : offers) {
            QVERIFY2(each.marked, mode_name(each.mode));
            offered |= each.mode == mode && each.text == copied;
        }
        QVERIFY(offered);
    }

    // Each key is pressed in the output field and in a plain line edit in the same state: the
    // two end alike, text, selection, history and all, and copy the same, the field marked.
    void everyKeyActsAsInQtsLineEdit_data() {
        QTest::addColumn<std::function<void(QLineEdit&)>>("state");
        const auto row = [](const char* name, const std::function<void(QLineEdit&)>& state) {
            QTest::newRow(name) << state;
        };
        row("the cursor in a word", [](QLineEdit& field) { field.setCursorPosition(4); });
        row("selected forwards", [](QLineEdit& field) { field.setSelection(1, 5); });
        // Selects the same "b cd " as the row above, but leaves the cursor at 1 instead of 6,
        // which matters to keys that extend or leave a selection.
        row("selected backwards", [](QLineEdit& field) { field.setSelection(6, -5); });
        row("all selected", [](QLineEdit& field) { field.selectAll(); });
        row("a removed selection to undo", [](QLineEdit& field) {
            field.setSelection(1, 5);
            press_key(field, QKeyCombination(Qt::Key_Delete));
        });
        // The typed "xy" is taken back, so there is something to redo.
        row("an undone edit to redo", [](QLineEdit& field) {
            field.setCursorPosition(2);
            QTest::keyClicks(&field, u"xy"_s);
            field.undo();
        });
        // Positions follow the order of the characters in memory, not on screen: 3 to 5 are the
        // second word and the space after it.
        row("a right-to-left text, selected", [](QLineEdit& field) {
            field.setText(u"אב גד הו"_s);
            field.setSelection(3, 3);
        });
        row("the direction typed, selected", [](QLineEdit& field) {
            press_key(field, QKeyCombination(Qt::Key_Direction_R));
            field.setSelection(3, 3);
        });
    }

    void everyKeyActsAsInQtsLineEdit() {
        QFETCH(std::function<void(QLineEdit&)>, state);
        QClipboard& clipboard = *QGuiApplication::clipboard();
        // Both modes are read, so a key that changes only the selection is compared too.
        const auto copies = [&clipboard] {
            return QStringList{clipboard.text(QClipboard::Clipboard),
                               clipboard.text(QClipboard::Selection)};
        };
        for (const QKeyCombination key : every_bound_key()) {
            const QString what = key_name(key);
            // A new pair for each key, so that no key starts from the text or history another one
            // left.
            QLineEdit plain;
            password_field ours;
            for (QLineEdit* field : {&plain, static_cast<QLineEdit*>(&ours)}) {
                field->setText(u"ab cd ef"_s);
                state(*field);
            }
            clipboard.setText(u"pasted"_s);
            press_key(plain, key);
            const QStringList plain_copies = copies();

            // The plain edit's key may have changed the clipboard, so it is set again for a paste
            // to insert the same text in both. The list is cleared only afterwards: it may hold
            // unmarked offers from the plain edit and from this very call.
            clipboard.setText(u"pasted"_s);
            offers.clear();
            press_key(ours, key);
            QVERIFY2(ours.text() == plain.text(), qPrintable(what));
            QVERIFY2(ours.cursorPosition() == plain.cursorPosition(), qPrintable(what));
            // Together with the cursor position this also tells the direction of a selection; it
            // is -1 when nothing is selected.
            QVERIFY2(ours.selectionStart() == plain.selectionStart(), qPrintable(what));
            QVERIFY2(ours.selectedText() == plain.selectedText(), qPrintable(what));
            QVERIFY2(ours.isUndoAvailable() == plain.isUndoAvailable(), qPrintable(what));
            QVERIFY2(ours.isRedoAvailable() == plain.isRedoAvailable(), qPrintable(what));
            QVERIFY2(ours.layoutDirection() == plain.layoutDirection(), qPrintable(what));
            QVERIFY2(ours.isModified() == plain.isModified(), qPrintable(what));
            QVERIFY2(copies() == plain_copies, qPrintable(what));
            // A key that copies nothing leaves the list empty, and the loop then checks nothing.
            for (const offer& each : offers)
                QVERIFY2(each.marked,
                         qPrintable(what + u", "_s + QLatin1StringView(mode_name(each.mode))));
        }
    }
};

// Supplies main with an application object. The moc output is included below because the class
// with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(SecretCopyTest)
#include "secret_copy_test.moc"
