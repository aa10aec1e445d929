/*
 * Exercises the window's button through real mouse clicks and compares both fields, and any error
 * box, with what each input should give. Before each test, and each row of a data table, `init`
 * builds a new window, so no text, undo history or earlier password carries over. `press` clicks
 * and returns a snapshot of the box, or nothing when none opened; `expect_error_box` then checks
 * that snapshot. Failure of the random source is produced either by a password maker that throws
 * or, where the build has a script for the system call, by making that call fail.
 */
#include "startup/toolkit_translation.hpp"
#include "widget_test.hpp"
#if defined(HAVE_GETRANDOM_SCRIPT)
#include "getrandom_script.hpp"

#include <cerrno>
#elif defined(HAVE_BCRYPT_SCRIPT)
#include "bcrypt_script.hpp"

#include <windows.h>

#include <bcrypt.h>
#endif

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// What an error box showed, read while it was open.
struct box_seen {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    // The whole set, so that a box with a second button beside OK fails the comparison.
    QMessageBox::StandardButtons buttons;
    QString ok_text;
    bool modal;
    // Compared as an address with the test's window, never followed.
    QWidget* parent;
};

// Takes the place of the window's password maker: it throws before writing a character, so the
// span keeps what it held.
void failing_password(std::span<char16_t>) {
    throw std::system_error(std::make_error_code(std::errc::io_error));
}

} // namespace

// Presses of the button, as a user makes them, and everything they show.
class GenerateCommandTest : public widget_test {
    Q_OBJECT

    // Clicks the button; an error box that opens is read and dismissed with its OK button.
    std::optional<box_seen> press() {
        // Stays empty when the click opens no box, which the tests read as an accepted press.
        std::optional<box_seen> seen;
        click_and_dismiss_box(ui.btn, [&](QMessageBox& box) {
            // Everything is copied out here, since the box is lent only for this callback and is
            // dismissed right after it.
            seen = box_seen{box.windowTitle(),
                            box.text(),
                            box.icon(),
                            box.standardButtons(),
                            box.button(QMessageBox::Ok)->text(),
                            box.isModal(),
                            box.parentWidget()};
        });
        return seen;
    }

    // A failed check in here returns from this helper alone: the calling test is marked as failed
    // but goes on to its next line.
    void expect_error_box(const std::optional<box_seen>& seen, const QString& message) {
        // Must come first: it returns on an empty `seen`, which the lines below dereference.
        QVERIFY2(seen, "no error box");
        QCOMPARE(seen->title, u"Ошибка"_s);
        QCOMPARE(seen->text, message);
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen->ok_text, u"OK"_s); // Qt's Russian translation keeps "OK"
        QVERIFY(seen->modal);
        QCOMPARE(seen->parent, window.get());
    }

private Q_SLOTS:
    // Runs once, before the first window is built.
    void initTestCase() { use_russian_toolkit_texts(); }
    void init() { QVERIFY(open_window()); }
    // Destroys the widgets too, so the pointers in `ui` are stale until the next `open_window`
    // fills them again.
    void cleanup() { window.reset(); }

    // An empty `error` marks a row as accepted; refused rows carry a length of 0, which is not
    // looked at.
    void lengthTexts_data() {
        QTest::addColumn<QString>("input_text");
        QTest::addColumn<int>("length");    // of the password shown, when accepted
        QTest::addColumn<QString>("error"); // the box's message, when refused

        const QString whole = u"Пожалуйста, введи целое число для длины!"_s;
        const QString zero = u"Длина должна быть больше 0!"_s;
        const QString large = u"Длина должна быть не больше 100000!"_s;

        QTest::newRow("default") << u"12"_s << 12 << QString();
        QTest::newRow("leading zeros") << u"007"_s << 7 << QString();
        QTest::newRow("fullwidth twelve") << u"\uFF11\uFF12"_s << 12 << QString();
        QTest::newRow("Arabic-Indic three") << u"\u0663"_s << 3 << QString();
        // Digits of different scripts combine by value: ASCII 1, then Arabic-Indic 2, is 12.
        QTest::newRow("mixed scripts") << u"1\u0662"_s << 12 << QString();
        // Each of these digits lies beyond U+FFFF and takes two UTF-16 units, so the text is four
        // QChars long but must be read as two digits.
        QTest::newRow("astral digit") << u"\U0001D7CF\U0001D7D0"_s << 12 << QString();
        QTest::newRow("largest") << u"100000"_s << 100000 << QString();
        QTest::newRow("empty") << QString() << 0 << whole;
        QTest::newRow("zero") << u"0"_s << 0 << zero;
        QTest::newRow("zeros") << u"000"_s << 0 << zero;
        QTest::newRow("minus") << u"-5"_s << 0 << whole;
        QTest::newRow("plus") << u"+5"_s << 0 << whole;
        QTest::newRow("decimal point") << u"3.5"_s << 0 << whole;
        QTest::newRow("exponent") << u"1e3"_s << 0 << whole;
        QTest::newRow("separator") << u"1_000"_s << 0 << whole;
        QTest::newRow("leading space") << u" 12"_s << 0 << whole;
        QTest::newRow("trailing space") << u"12 "_s << 0 << whole;
        // This and the circled and Ethiopic ones below have a numeric value but are not decimal
        // digits (category No, not Nd), so they are refused like letters.
        QTest::newRow("superscript two") << u"\u00B2"_s << 0 << whole;
        QTest::newRow("superscript after ASCII") << u"1\u00B2"_s << 0 << whole;
        QTest::newRow("circled one") << u"\u2460"_s << 0 << whole;
        QTest::newRow("Ethiopic one") << u"1\u1369"_s << 0 << whole;
        QTest::newRow("too large") << u"100001"_s << 0 << large;
        // Far beyond any built-in integer: the answer must still be "too large", not "not a
        // number" or a wrapped value.
        QTest::newRow("far too large") << QString(1000, u'9') << 0 << large;
        // The letter outweighs the size: the text has to be read to its end before it may be
        // called too large.
        QTest::newRow("digits then a letter") << QString(1000, u'9') + u'x' << 0 << whole;
        // What a user can paste: read whole, answered at once.
        QTest::newRow("a million digits") << QString(1'000'000, u'9') << 0 << large;
        QTest::newRow("a million digits, then a letter")
            << QString(1'000'000, u'9') + u'x' << 0 << whole;
    }

    void lengthTexts() {
        QFETCH(QString, input_text);
        QFETCH(int, length);
        QFETCH(QString, error);
        ui.length_entry->setText(input_text);
        // A marker no accepted row could leave behind: it must survive a refusal, and it is not 12
        // characters or any other length expected here.
        ui.password_entry->setText(u"before"_s);

        const auto seen = press();
        // The field keeps the text as entered, so "007" does not turn into "7".
        QCOMPARE(ui.length_entry->text(), input_text);
        if (error.isEmpty()) {
            QVERIFY(!seen);
            QVERIFY(is_password(ui.password_entry->text(), length));
        } else {
            expect_error_box(seen, error);
            QCOMPARE(ui.password_entry->text(), u"before"_s);
        }
    }

    void typedLengthIsUsed() {
        // With the default "12" selected, typing replaces it instead of adding to it.
        ui.length_entry->selectAll();
        QTest::keyClicks(ui.length_entry, u"16"_s);
        QVERIFY(!press());
        QVERIFY(is_password(ui.password_entry->text(), 16));
    }

    void returnInEitherFieldDoesNothing() {
        // The casts give the braced list a single element type, without which the loop could not
        // deduce one.
        for (QLineEdit* field : {static_cast<QLineEdit*>(ui.length_entry),
                                 static_cast<QLineEdit*>(ui.password_entry)}) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter);
        }
        // Lets queued events run, so that a reaction put off until later would show before the
        // checks.
        QTest::qWait(20);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(ui.length_entry->text(), u"12"_s);
        QCOMPARE(ui.password_entry->text(), QString());
    }

    void secondPressReplacesTheFirstWhole() {
        QVERIFY(!press());
        const QString first = ui.password_entry->text();
        QVERIFY(!press());
        const QString second = ui.password_entry->text();
        QVERIFY(is_password(second, 12));
        // Equal passwords would mean the second press left the first in place, but for a
        // vanishingly rare coincidence.
        QVERIFY(second != first);
    }

    void typedOutputSurvivesARefusalAndGoesOnTheNextPassword() {
        ui.password_entry->setFocus();
        QTest::keyClicks(ui.password_entry, u"my notes"_s);
        ui.length_entry->setText(u"x"_s);
        QVERIFY(press());
        QCOMPARE(ui.password_entry->text(), u"my notes"_s);

        ui.length_entry->setText(u"12"_s);
        QVERIFY(!press());
        QVERIFY(is_password(ui.password_entry->text(), 12));
    }

    void undoCannotBringBackAnEarlierPassword() {
        // Two presses, so that there is an earlier password for undo to bring back.
        QVERIFY(!press());
        QVERIFY(!press());
        const QString shown = ui.password_entry->text();
        ui.password_entry->setFocus();
        QTest::keyClick(ui.password_entry, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui.password_entry->text(), shown);
        QVERIFY(!ui.password_entry->isUndoAvailable());
    }

    // Undo works while the user edits the length; a press ends the edit, and the field forgets
    // it (its history wiped) with its text, cursor and selection as they were; a refused press
    // changes nothing.
    void aPressEndsTheLengthFieldsEditing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("from");
        // For "160" from 3 to 1, the cursor goes to 3 and then moves by 1 - 3 = -2 while
        // selecting: it ends at 1 with two characters selected from 1.
        QTest::addColumn<int>("to"); // the cursor; the selection runs from `from` to it
        QTest::newRow("cursor inside") << u"16"_s << 1 << 1;
        QTest::newRow("selected forwards") << u"160"_s << 1 << 3;
        QTest::newRow("selected backwards") << u"160"_s << 3 << 1;
        QTest::newRow("refused") << u"16x"_s << 2 << 2;
    }

    void aPressEndsTheLengthFieldsEditing() {
        QFETCH(QString, typed);
        QFETCH(int, from);
        QFETCH(int, to);
        QLineEdit& field = *ui.length_entry;
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, typed);
        // Undo and then redo prove that the field had a history, without which its absence after
        // `forget_edits` would show nothing.
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), u"12"_s);
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field.text(), typed);
        field.setCursorPosition(from);
        field.cursorForward(true, to - from);
        // What the press does to the field, without the focus it takes from it.
        ui.length_entry->forget_edits();
        QCOMPARE(field.text(), typed);
        QCOMPARE(field.cursorPosition(), to);
        // Qt reports -1 as the start when nothing is selected.
        QCOMPARE(field.selectionStart(), from == to ? -1 : std::min(from, to));
        QCOMPARE(field.selectionLength(), std::abs(to - from));
        QVERIFY(!field.isUndoAvailable());

        // Makes a fresh edit to undo, replacing any selection: "16" becomes "106", "160" becomes
        // "10" and "16x" becomes "160x", so a text ending in x is still refused.
        QTest::keyClicks(&field, u"0"_s);
        const QString edited = field.text();
        const bool refused = press().has_value();
        QCOMPARE(refused, typed.endsWith(u'x'));
        QCOMPARE(field.text(), edited);
        // An accepted press drops the new edit from the history; a refused one leaves it there to
        // undo.
        QCOMPARE(field.isUndoAvailable(), refused);
    }

    void failingRandomSourceShowsItsBoxAndChangesNothing_data() {
        QTest::addColumn<bool>("real_call");
        QTest::newRow("injected source") << false;
        QTest::newRow("the system's source failing") << true;
    }

    void failingRandomSourceShowsItsBoxAndChangesNothing() {
        QFETCH(bool, real_call);
        if (real_call) {
#if defined(HAVE_GETRANDOM_SCRIPT)
            // The generator's one call for 20 characters fails.
            getrandom_script().assign(1, getrandom_step{EIO, 0});
#elif defined(HAVE_BCRYPT_SCRIPT)
            bcrypt_script() = {static_cast<long>(STATUS_INVALID_PARAMETER)};
#else
            QSKIP("the system's random source cannot be replaced on this platform");
#endif
        } else {
            // Replaces the window `init` made, and the pointers in `ui` with it, so the fields may
            // be filled only after this.
            QVERIFY(open_window(failing_password));
        }
        ui.length_entry->setText(u"20"_s);
        ui.password_entry->setText(u"before"_s);
        expect_error_box(press(), u"Не удалось получить случайные данные от системы!"_s);
        QCOMPARE(ui.length_entry->text(), u"20"_s);
        QCOMPARE(ui.password_entry->text(), u"before"_s);
#if defined(HAVE_GETRANDOM_SCRIPT)
        // A step left over would mean that the press never reached the scripted call. The row with
        // the injected source queues none.
        QVERIFY(getrandom_script().empty());
#elif defined(HAVE_BCRYPT_SCRIPT)
        QVERIFY(bcrypt_script().empty());
#endif
    }
};

QTEST_MAIN(GenerateCommandTest)
#include "generate_command_test.moc"
