#include "generator/alphabet.hpp"
#include "own_memory.hpp"
#include "password_search.hpp"
#include "scripted_stream.hpp"
#include "widget_test.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVersionNumber>

#include <cstdint>
#include <memory>
#include <set>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::size_t length = 32;

// The passwords of these tests are told apart from one another without keeping any of them:
// the i-th character of the k-th one comes from a hash of k and i, so a test can make any of
// them again, masked, to look for it. Their lengths, in order.
std::vector<std::size_t> made_lengths;
int made = 0;

char16_t character(int k, std::size_t i) {
    const std::uint64_t z =
        splitmix64_mix((static_cast<std::uint64_t>(k) << 32 | i) + 0x9E3779B97F4A7C15ULL);
    return static_cast<char16_t>(simvol[z % simvol.size()]);
}

// Whether `text` is the k-th password, compared character by character.
bool is_password_number(const QString& text, int k) {
    const std::size_t size = made_lengths[static_cast<std::size_t>(k - 1)];
    if (static_cast<std::size_t>(text.size()) != size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (text[static_cast<qsizetype>(i)] != character(k, i))
            return false;
    return true;
}

// A search for every password made so far.
password_search search_for_made() {
    std::vector<std::u16string> masked;
    for (int k = 1; k <= made; ++k) {
        std::u16string word(made_lengths[static_cast<std::size_t>(k - 1)], u'\0');
        for (std::size_t i = 0; i < word.size(); ++i)
            word[i] = static_cast<char16_t>(character(k, i) ^ password_search::mask);
        masked.push_back(std::move(word));
    }
    return password_search(std::move(masked));
}

// Adds the numbers of the passwords `search` finds in `memory` to `found`.
void add_found(const password_search& search, std::span<const std::byte> memory,
               std::set<int>& found) {
    for (const auto& hit : search.find_in(memory, reinterpret_cast<std::uintptr_t>(memory.data())))
        found.insert(static_cast<int>(hit.password) + 1);
}

// The numbers of the passwords of `search` (by default, made so far) that stand anywhere in the
// process's memory.
std::set<int> passwords_in_memory(const password_search& search = search_for_made()) {
    std::set<int> found;
    for (const auto block : own_writable_memory())
        add_found(search, block, found);
    return found;
}

#if defined(Q_OS_WIN)
constexpr bool qt_wipes_freed_arrays = true;
#else
constexpr bool qt_wipes_freed_arrays = false;
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif

void make_password(std::span<char16_t> out) {
    ++made;
    made_lengths.push_back(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = character(made, i);
}

} // namespace

// No password the window has shown stays in the process's memory once another replaces it or
// the window is gone, unless the clipboard holds it because the user copied it, nor once it was
// edited away and the next is shown. This also checks that the way the fields reach Qt's own
// copies of their text and their undo histories still holds for the Qt in use.
class PasswordMemoryTest : public widget_test {
    Q_OBJECT

    // A press, and the field painted, so that its text has been laid out as a user sees it.
    void press() {
        QTest::mouseClick(ui.btn, Qt::LeftButton);
        ui.password_entry->repaint();
    }

private Q_SLOTS:
    void initTestCase() {
        // Its quarantine keeps freed memory from reuse, and its shadow is terabytes to read.
        if (under_address_sanitizer)
            QSKIP("AddressSanitizer changes what memory holds; run without it");
    }

    void init() {
        QVERIFY(open_window(make_password));
        ui.length_entry->setText(QString::number(length));
    }

    void cleanup() { window.reset(); }

    // At one length each password may take its predecessor's blocks; at lengths in turn, the
    // blocks of each size are left as they were until a password of that size comes again.
    void aPasswordIsGoneOnceTheNextIsShown_data() {
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("one length") << QList<int>(40, int{length});
        // A Qt that copies the text in every paint (docs/reliances.md): the field wipes that
        // copy whole only while glibc's per-thread cache holds the block (up to about 500
        // characters).
        // The Qt for Windows built here wipes every array it frees, so there every length holds.
        const bool paint_copies = QLibraryInfo::version() >=
                                  QVersionNumber::fromString(QStringLiteral(QT_PAINT_COPY_FROM));
        const QList<int> lengths = qt_wipes_freed_arrays ? QList<int>{32, 12, 100, 5000, 100'000}
                                   : paint_copies        ? QList<int>{32, 12, 100, 400}
                                                         : QList<int>{32, 12, 100, 5000};
        QList<int> in_turn;
        for (int round = 0; round < 4; ++round)
            in_turn << lengths;
        QTest::newRow("lengths in turn") << in_turn;
    }

    void aPasswordIsGoneOnceTheNextIsShown() {
        QFETCH(QList<int>, lengths);
        for (const int each : lengths) {
            ui.length_entry->setText(QString::number(each));
            press();
        }
        QVERIFY(is_password_number(ui.password_entry->text(), made));
        QCOMPARE(passwords_in_memory(), std::set<int>{made});
    }

    // A password edited away, in either field, stays in that field's undo history (one record a
    // character) until the next press. A long one outgrows the history's first lists. A screen
    // reader may edit and set the text too.
    void aPasswordEditedAwayIsGoneAtTheNextPress_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("size");
        for (const int size : {int{length}, 250}) {
            QTest::addRow("%d characters pasted into the length field, the length typed over it",
                          size)
                << u"paste"_s << size;
            QTest::addRow("%d characters typed over in the output field", size)
                << u"type over"_s << size;
            QTest::addRow("%d characters edited and set by a screen reader", size)
                << u"screen reader"_s << size;
        }
        QTest::newRow("removed a character at a time") << u"backspace"_s << int{length};
    }

    void aPasswordEditedAwayIsGoneAtTheNextPress() {
        QFETCH(QString, edit);
        QFETCH(int, size);
        ui.length_entry->setText(QString::number(size));
        press();
        if (edit == u"paste"_s) {
            QTest::keyClick(ui.password_entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(ui.password_entry, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(ui.length_entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(ui.length_entry, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(is_password_number(ui.length_entry->text(), made));
            QTest::keyClick(ui.length_entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ui.length_entry, QString::number(size));
            QGuiApplication::clipboard()->setText(u"something else"_s);
        } else if (edit == u"screen reader"_s) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(ui.password_entry);
            QAccessibleEditableTextInterface* editable = field->editableTextInterface();
            editable->insertText(size / 2, u"xyz"_s);
            editable->replaceText(1, 5, u"ab"_s);
            editable->deleteText(0, 3);
            QCOMPARE(ui.password_entry->text().size(), size + 3 - 4 + 2 - 3);
            field->setText(QAccessible::Value, u"abc"_s);
            QCOMPARE(ui.password_entry->text(), u"abc"_s);
        } else if (edit == u"type over"_s) {
            QTest::keyClick(ui.password_entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ui.password_entry, u"abc"_s);
            QCOMPARE(ui.password_entry->text(), u"abc"_s);
        } else {
            QTest::keyClick(ui.password_entry, Qt::Key_End);
            for (int i = 0; i < size; ++i)
                QTest::keyClick(ui.password_entry, Qt::Key_Backspace);
            QCOMPARE(ui.password_entry->text(), QString());
        }
        press();
        QCOMPARE(ui.length_entry->text(), QString::number(size));
        QCOMPARE(passwords_in_memory(), std::set<int>{made});
    }

    // What a user does with a password: selects it, moves about in it, changes it, copies it.
    void aPasswordWorkedWithLeavesNoCopyBehind() {
        press();
        const QPoint middle = ui.password_entry->rect().center();
        QTest::mouseDClick(ui.password_entry, Qt::LeftButton, {}, middle); // selects it whole
        QTest::keyClick(ui.password_entry, Qt::Key_Home);
        QTest::keyClick(ui.password_entry, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(ui.password_entry, Qt::Key_End);
        QTest::keyClicks(ui.password_entry, u"x"_s);
        QTest::keyClick(ui.password_entry, Qt::Key_Backspace);
        QTest::keyClick(ui.password_entry, Qt::Key_Left, Qt::ShiftModifier);
        press();
        QCOMPARE(passwords_in_memory(), std::set<int>{made});
    }

    // The clipboard holds a copy of its own, marked; once it lets it go, the copy is wiped, with
    // what Qt added to it. (A cut also fills the field's undo history, which can outgrow its list:
    // that leftover is Qt's, as the docs say, and not the clipboard's.)
    void aCopiedPasswordStaysOnTheClipboardUntilSomethingElseIsCopied_data() {
        QTest::addColumn<int>("selected"); // characters, from the start; 0 for all
        QTest::newRow("copied whole") << 0;
        QTest::newRow("a part copied") << 200;
    }

    void aCopiedPasswordStaysOnTheClipboardUntilSomethingElseIsCopied() {
        QFETCH(int, selected);
        // Long enough that nothing else takes the block the clipboard lets go before the search.
        constexpr int long_length = 400;
        ui.length_entry->setText(QString::number(long_length));
        press();
        const int copied = made;
        // Selected as a user selects, with keys.
        if (selected == 0) {
            QTest::keyClick(ui.password_entry, Qt::Key_A, Qt::ControlModifier);
        } else {
            QTest::keyClick(ui.password_entry, Qt::Key_Home);
            for (int i = 0; i < selected; ++i)
                QTest::keyClick(ui.password_entry, Qt::Key_Right, Qt::ShiftModifier);
        }
        QTest::keyClick(ui.password_entry, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().size(),
                 selected == 0 ? qsizetype{long_length} : qsizetype{selected});
        press();
        QCOMPARE(passwords_in_memory(), (std::set<int>{copied, made}));

        // The search's own buffers are made first, so that none takes the block let go.
        const password_search search = search_for_made();
        QGuiApplication::clipboard()->setText(u"something else"_s);
        QCOMPARE(passwords_in_memory(search), std::set<int>{made});
    }

    // A copy held outside the field, as the clipboard or the accessibility bridge may hold one,
    // is never written to, whichever buffer it shares and whatever then lets the field's go.
    void anOutsideCopyStaysIntact_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("then");
        for (const bool shown : {false, true})
            for (const QString& then :
                 {u"next password"_s, u"cursor moved"_s, u"text selected"_s, u"window gone"_s})
                QTest::addRow("%s, %s", shown ? "the laid-out text" : "the text", qPrintable(then))
                    << shown << then;
    }

    void anOutsideCopyStaysIntact() {
        QFETCH(bool, shown);
        QFETCH(QString, then);
        press();
        const int held_number = made;
        QString outside = shown ? ui.password_entry->displayText() : ui.password_entry->text();
        QVERIFY(outside.constData() == (shown ? ui.password_entry->displayText().constData()
                                              : ui.password_entry->text().constData()));
        if (then == u"next password"_s) {
            press();
        } else if (then == u"cursor moved"_s) {
            QTest::keyClick(ui.password_entry, Qt::Key_Home);
            QTest::keyClick(ui.password_entry, Qt::Key_Right);
        } else if (then == u"text selected"_s) {
            QTest::mouseDClick(ui.password_entry, Qt::LeftButton, {},
                               ui.password_entry->rect().center());
        } else {
            window.reset();
        }
        QVERIFY(is_password_number(outside, held_number));
        // The test's own copy, let go as the field lets go of its own: written over where it is
        // the last holder, otherwise left to the field (fill then detaches it).
        outside.fill(QChar(0));
    }

    void nothingIsLeftOnceTheWindowIsGone() {
        press();
        press();
        window.reset();
        QCOMPARE(passwords_in_memory(), std::set<int>{});
    }
};

QTEST_MAIN(PasswordMemoryTest)
#include "password_memory_test.moc"
