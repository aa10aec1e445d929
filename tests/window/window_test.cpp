#include "startup/toolkit_translation.hpp"
#include "widget_test.hpp"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends the test program, naming the question, when a question asked of the window has had no
// answer for ten seconds: a question that loops would otherwise hold the suite until CTest gives
// up on it, with nothing said.
class question_watch {
public:
    question_watch()
        : watch_([this] { watch(); }) {}
    ~question_watch() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_one();
        watch_.join();
    }

    void asking(const QString& question) {
        const std::lock_guard lock(mutex_);
        asked_ = question;
        since_ = std::chrono::steady_clock::now();
    }
    QString asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            if (std::chrono::steady_clock::now() - since_ > std::chrono::seconds(10)) {
                std::fprintf(stderr, "FAIL! no answer within 10 s to: %s\n", qPrintable(asked_));
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    QString asked_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    std::thread watch_;
};

// Every kind of piece, with its name.
struct boundary_kind {
    QAccessible::TextBoundaryType boundary;
    const char* name;
};
constexpr std::array<boundary_kind, 6> every_boundary{
    {{QAccessible::CharBoundary, "character"},
     {QAccessible::WordBoundary, "word"},
     {QAccessible::SentenceBoundary, "sentence"},
     {QAccessible::ParagraphBoundary, "paragraph"},
     {QAccessible::LineBoundary, "line"},
     {QAccessible::NoBoundary, "whole text"}}};

// The three questions a screen reader asks of a piece of text, in this order.
struct piece_question {
    const char16_t* name;
    QString (QAccessibleTextInterface::*ask)(int, QAccessible::TextBoundaryType, int*, int*) const;
};
const std::array<piece_question, 3> piece_questions{
    piece_question{u"before", &QAccessibleTextInterface::textBeforeOffset},
    piece_question{u"at", &QAccessibleTextInterface::textAtOffset},
    piece_question{u"after", &QAccessibleTextInterface::textAfterOffset}};

} // namespace

// The window as it looks: title, size, widgets, fonts and gaps.
class WindowTest : public widget_test {
    Q_OBJECT

    // The four widgets, top to bottom.
    std::array<const QWidget*, 4> stacked() const {
        return {ui.length_label, ui.length_entry, ui.btn, ui.password_entry};
    }

    // Where in `field` the text cursor stands before character `position`.
    static QPoint point_at(QLineEdit* field, int position) {
        field->setCursorPosition(position);
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    }

    // The empty space between the bottom of `upper` and the top of `lower`.
    static int gap(const QWidget* upper, const QWidget* lower) {
        return lower->geometry().top() - upper->geometry().bottom() - 1;
    }

private Q_SLOTS:
    void initTestCase() { use_russian_toolkit_texts(); }

    void init() { QVERIFY(open_window()); }

    void cleanup() { window.reset(); }

    void startsWithTheDefaultLengthAndNoFocus() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->windowTitle(), u"Генератор паролей"_s);
        QCOMPARE(ui.length_label->text(), u"Введите длину пароля:"_s);
        QCOMPARE(ui.btn->text(), u"Сгенерировать пароль"_s);
        QCOMPARE(ui.length_entry->text(), u"12"_s);
        QCOMPARE(ui.password_entry->text(), QString());
        QVERIFY(!ui.length_entry->isUndoAvailable()); // Ctrl+Z must not empty the field
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != ui.length_entry && focused != ui.password_entry && focused != ui.btn);
    }

    void tabReachesTheLengthFieldFirst() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui.length_entry);
    }

    // Minimum equal to maximum is what window managers honour when the user drags a border or
    // maximises; the offscreen platform has no window manager, so only the hints are checked.
    void keepsItsSizeWhateverTheUserTries() {
        QCOMPARE(window->size(), QSize(400, 270));
        QCOMPARE(window->minimumSize(), QSize(400, 270));
        QCOMPARE(window->maximumSize(), QSize(400, 270));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        window->resize(800, 600);
        QCOMPARE(window->size(), QSize(400, 270));
    }

    // What a window system may set on a window of fixed size anyway: Qt's own title bar on
    // Wayland asks its window for the maximised state, as a compositor's script or rule may set
    // any state or size. The window goes back to the normal state and to its own size.
    void keepsItsSizeWhateverTheWindowSystemSets_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<QSize>("size");
        QTest::newRow("maximised") << Qt::WindowMaximized << QSize();
        QTest::newRow("full screen") << Qt::WindowFullScreen << QSize();
        QTest::newRow("resized") << Qt::WindowNoState << QSize(898, 563);
        QTest::newRow("made smaller") << Qt::WindowNoState << QSize(200, 100);
    }
    void keepsItsSizeWhateverTheWindowSystemSets() {
        QFETCH(Qt::WindowState, state);
        QFETCH(QSize, size);
        QWindow* handle = window->windowHandle();
        if (state != Qt::WindowNoState) {
            handle->setWindowStates(state);
        } else {
            handle->resize(size);
            QCOMPARE(handle->size(), size);
        }
        QVERIFY(QTest::qWaitFor([handle] {
            return handle->windowStates() == Qt::WindowNoState && handle->size() == QSize(400, 270);
        }));
        QCOMPARE(window->size(), QSize(400, 270));
        QCOMPARE(window->windowState(), Qt::WindowNoState);
    }

    void widgetsHaveTheirFonts_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("length_label") << 0 << 11 << false;
        QTest::newRow("length_entry") << 1 << 12 << false;
        QTest::newRow("btn") << 2 << 11 << true;
        QTest::newRow("password_entry") << 3 << 14 << false;
    }

    void widgetsHaveTheirFonts() {
        QFETCH(int, index);
        QFETCH(int, points);
        QFETCH(bool, bold);
        const QFont font = stacked()[static_cast<std::size_t>(index)]->font();
        QCOMPARE(font.family(), u"Arial"_s);
        QCOMPARE(font.pointSize(), points);
        QCOMPARE(font.bold(), bold);
    }

    void fieldsCentreTheirText() {
        QCOMPARE(ui.length_entry->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(ui.password_entry->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void widgetsStackWithTheirGapsCentredAtNaturalSize() {
        QCOMPARE(ui.length_label->geometry().top(), 15);
        QCOMPARE(gap(ui.length_label, ui.length_entry), 10);
        QCOMPARE(gap(ui.length_entry, ui.btn), 20);
        QCOMPARE(gap(ui.btn, ui.password_entry), 25);
        QVERIFY(270 - ui.password_entry->geometry().bottom() - 1 >= 10);

        for (const QWidget* w : stacked()) {
            QVERIFY(qAbs(2 * w->x() + w->width() - 400) <= 1);
            QCOMPARE(w->height(), w->sizeHint().height());
        }
        QCOMPARE(ui.length_label->size(), ui.length_label->sizeHint());
        QCOMPARE(ui.btn->size(), ui.btn->sizeHint());
    }

    void fieldsAreAsWideAsTheirCharacterCounts() {
        // Frame and inner margins do not depend on the font, so what is left once the wanted
        // characters are taken off must be the same, small, for both fields.
        const int length_chrome = ui.length_entry->width() -
                                  10 * QFontMetrics(ui.length_entry->font()).averageCharWidth();
        const int password_chrome = ui.password_entry->width() -
                                    25 * QFontMetrics(ui.password_entry->font()).averageCharWidth();
        QCOMPARE(length_chrome, password_chrome);
        QVERIFY(length_chrome > 0 && length_chrome < 20);
    }

    void buttonIsGreenWithWhiteText() {
        const QImage image = ui.btn->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 3), QColor(0x4C, 0xAF, 0x50));
        bool white = false;
        for (int x = 0; x < image.width() && !white; ++x)
            white = image.pixelColor(x, image.height() / 2) == QColor(Qt::white);
        QVERIFY(white);
    }

    void fieldsTakeTextBeyondQtsDefaultCap() {
        const QString long_text(40000, u'7');
        ui.length_entry->setText(long_text);
        ui.password_entry->setText(long_text);
        QCOMPARE(ui.length_entry->text().size(), long_text.size());
        QCOMPARE(ui.password_entry->text().size(), long_text.size());
    }

    // The menu a right-click opens, as Qt builds it: Qt's own texts, in Russian like the rest.
    void contextMenusAreInRussian_data() {
        QTest::addColumn<bool>("output_field");
        QTest::newRow("length field") << false;
        QTest::newRow("output field") << true;
    }
    void contextMenusAreInRussian() {
        QFETCH(bool, output_field);
        QLineEdit* field = output_field ? ui.password_entry : ui.length_entry;
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        QStringList texts; // without the shortcuts after the tab, which differ between platforms
        for (const QAction* action : menu->actions())
            texts << action->text().section(u'\t', 0, 0);
        const QStringList russian = {
            u"&Отменить действие"_s,
            u"&Повторить действие"_s,
            QString(), // separator
            u"&Вырезать"_s,
            u"&Копировать"_s,
            u"В&ставить"_s,
            u"Удалить"_s,
            QString(), // separator
            u"Выделить всё"_s,
        };
        QCOMPARE(texts, russian);
    }

    // What a screen reader announces for each part of the window.
    void aScreenReaderHearsEachPartByRoleAndName_data() {
        QTest::addColumn<int>("index"); // into stacked(), or -1 for the window itself
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("the window, by its title")
            << -1 << QAccessible::Window << u"Генератор паролей"_s;
        QTest::newRow("the length field, by its label")
            << 1 << QAccessible::EditableText << u"Введите длину пароля:"_s;
        QTest::newRow("the button, by its text")
            << 2 << QAccessible::Button << u"Сгенерировать пароль"_s;
        QTest::newRow("the output field, by what it holds")
            << 3 << QAccessible::EditableText << u"Сгенерированный пароль"_s;
    }
    void aScreenReaderHearsEachPartByRoleAndName() {
        QFETCH(int, index);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QObject* part = index < 0
                            ? static_cast<QObject*>(window.get())
                            : const_cast<QWidget*>(stacked()[static_cast<std::size_t>(index)]);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(part);
        QVERIFY(heard);
        QCOMPARE(heard->role(), role);
        QCOMPARE(heard->text(QAccessible::Name), name);
    }

    // A screen reader reads a field's text run by run of like attributes: a line edit's text is
    // plain, so one run must cover it from whatever offset is asked (-1: the end, -2: the cursor).
    void aScreenReaderReadsEachFieldsTextAsOneRun_data() {
        QTest::addColumn<bool>("output_field");
        QTest::addColumn<QString>("text");
        QTest::newRow("the default length") << false << u"12"_s;
        QTest::newRow("one character") << false << u"0"_s;
        QTest::newRow("an empty field") << false << QString();
        QTest::newRow("a password") << true << u"kpMz%hWL7J&9"_s;
    }
    void aScreenReaderReadsEachFieldsTextAsOneRun() {
        QFETCH(bool, output_field);
        QFETCH(QString, text);
        QLineEdit* field = output_field ? ui.password_entry : ui.length_entry;
        field->setText(text);
        field->setCursorPosition(1);
        QAccessibleTextInterface* heard =
            QAccessible::queryAccessibleInterface(field)->textInterface();
        QVERIFY(heard);
        const int length = static_cast<int>(text.size());
        for (int offset = -2; offset <= length; ++offset) {
            int start = -3;
            int end = -3;
            heard->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
            QCOMPARE(heard->text(start, end), text);
        }
        int start = 0;
        int end = 0;
        heard->attributes(length + 1, &start, &end);
        QCOMPARE(start, -1); // past the end: no run
        QCOMPARE(end, -1);
    }

    // A screen reader moving by character, word, sentence or line asks for the piece of text at,
    // before and after an offset; each question is answered at once (Qt's own answers loop for
    // good at the end of a word and before a symbol), and the pieces tile the text.
    void aScreenReaderIsAnsweredEveryTextQuestion_data() {
        QTest::addColumn<bool>("output_field");
        QTest::addColumn<QString>("text");
        QTest::newRow("the default length") << false << u"12"_s;
        QTest::newRow("an empty field") << false << QString();
        QTest::newRow("a symbol alone") << false << u"!"_s;
        QTest::newRow("a password that starts with a symbol") << true << u"!Qz&9aB7k"_s;
        QTest::newRow("a password that ends with one") << true << u"kpMzhWL7J9&"_s;
        QTest::newRow("symbols only") << true << u"!@#$%^&*"_s;
        QTest::newRow("words and sentences") << true << u"ab cd. Ef!  x"_s;
        QTest::newRow("100 000 characters")
            << true << u"kpMz%hWL7J&9CZvw!MHb%YrM6qOpYozm*z5k"_s.repeated(2778).left(100'000);
    }
    void aScreenReaderIsAnsweredEveryTextQuestion() {
        QFETCH(bool, output_field);
        QFETCH(QString, text);
        QLineEdit* field = output_field ? ui.password_entry : ui.length_entry;
        field->setText(text);
        field->setCursorPosition(static_cast<int>(text.size() / 2));
        QAccessibleTextInterface* heard =
            QAccessible::queryAccessibleInterface(field)->textInterface();
        const int length = static_cast<int>(text.size());
        std::vector<int> offsets{-2, -1, 0, 1, length / 2, length - 1, length, length + 1};
        if (length <= 100) { // every offset of a short text
            offsets.clear();
            for (int offset = -2; offset <= length + 1; ++offset)
                offsets.push_back(offset);
        }
        question_watch watch;
        for (const auto& [boundary, name] : every_boundary) {
            for (const int offset : offsets) {
                for (const piece_question& question : piece_questions) {
                    watch.asking(u"%1 offset %2, by %3"_s.arg(QString::fromUtf16(question.name))
                                     .arg(offset)
                                     .arg(QLatin1StringView(name)));
                    int start = -3;
                    int end = -3;
                    const QString piece = (heard->*question.ask)(offset, boundary, &start, &end);
                    if (start == -1 && end == -1) {
                        QVERIFY(piece.isEmpty()); // no such piece
                        continue;
                    }
                    QVERIFY2(0 <= start && start < end && end <= length,
                             qPrintable(watch.asked() + u" gave %1..%2"_s.arg(start).arg(end)));
                    QCOMPARE(piece, text.mid(start, end - start));
                }
            }
            if (length > 100)
                continue;
            // From the first piece on, each piece's next begins where it ends, and its previous
            // is the one before it.
            int start = -1;
            int end = -1;
            heard->textAtOffset(0, boundary, &start, &end);
            int covered = 0;
            while (start != -1) {
                QCOMPARE(start, covered);
                covered = end;
                int before_start = 0;
                int before_end = 0;
                heard->textBeforeOffset(start, boundary, &before_start, &before_end);
                QCOMPARE(before_end, start == 0 ? -1 : start);
                heard->textAfterOffset(start, boundary, &start, &end);
            }
            QCOMPARE(covered, length);
        }
    }

    // The pieces a screen reader hears, as Qt's boundaries cut them: a symbol ends a word, so a
    // password with symbols is several words.
    void aScreenReaderHearsThePiecesQtsBoundariesCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<int>("place"); // -1 before, 0 at, 1 after
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        const auto word = QAccessible::WordBoundary;
        const auto character = QAccessible::CharBoundary;
        QTest::newRow("the word at the end") << u"12"_s << word << 0 << 2 << u"12"_s << 0;
        QTest::newRow("the word at the start") << u"12"_s << word << 0 << 0 << u"12"_s << 0;
        QTest::newRow("no word after the last") << u"12"_s << word << 1 << 0 << QString() << -1;
        QTest::newRow("no character at the end")
            << u"12"_s << character << 0 << 2 << QString() << -1;
        QTest::newRow("the last character before the end")
            << u"12"_s << character << -1 << -1 << u"2"_s << 1;
        QTest::newRow("a symbol first") << u"!Qz&9aB7k"_s << word << 0 << 0 << u"!"_s << 0;
        QTest::newRow("the word after it") << u"!Qz&9aB7k"_s << word << 1 << 0 << u"Qz"_s << 1;
        QTest::newRow("the symbol before a word")
            << u"!Qz&9aB7k"_s << word << -1 << 4 << u"&"_s << 3;
        QTest::newRow("digits and letters are one word")
            << u"!Qz&9aB7k"_s << word << 0 << -1 << u"9aB7k"_s << 4;
        QTest::newRow("symbols together") << u"!@#$%^&*"_s << word << 0 << 3 << u"!@#$%^&*"_s << 0;
        QTest::newRow("a sentence ends at a bang")
            << u"aB3!xY"_s << QAccessible::SentenceBoundary << 0 << 1 << u"aB3!"_s << 0;
        QTest::newRow("the sentence after it")
            << u"aB3!xY"_s << QAccessible::SentenceBoundary << 1 << 1 << u"xY"_s << 4;
        QTest::newRow("the one line")
            << u"12"_s << QAccessible::LineBoundary << 0 << 1 << u"12"_s << 0;
        QTest::newRow("no line before it")
            << u"12"_s << QAccessible::LineBoundary << -1 << 1 << QString() << -1;
        QTest::newRow("no piece past the end") << u"12"_s << word << 0 << 3 << QString() << -1;
        QTest::newRow("no piece of an empty field")
            << QString() << word << 0 << 0 << QString() << -1;
        QTest::newRow("the word at the cursor") << u"12 345"_s << word << 0 << -2 << u"345"_s << 3;
    }
    void aScreenReaderHearsThePiecesQtsBoundariesCut() {
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(int, place);
        QFETCH(int, offset);
        QFETCH(QString, piece);
        QFETCH(int, start);
        ui.length_entry->setText(text);
        ui.length_entry->setCursorPosition(4);
        QAccessibleTextInterface* heard =
            QAccessible::queryAccessibleInterface(ui.length_entry)->textInterface();
        int got_start = -3;
        int got_end = -3;
        question_watch watch;
        watch.asking(QString::fromLatin1(QTest::currentDataTag()));
        const QString got = (heard->*piece_questions[static_cast<std::size_t>(place + 1)].ask)(
            offset, boundary, &got_start, &got_end);
        QCOMPARE(got, piece);
        QCOMPARE(got_start, start);
        QCOMPARE(got_end, start == -1 ? -1 : start + static_cast<int>(piece.size()));
    }

    // Where a screen reader (and a magnifier that follows it) is told each character is: from
    // where the field draws the cursor before it to where it draws the cursor after it, centred
    // text and scrolled text alike.
    void aScreenReaderFindsEachCharacterWhereItIsDrawn_data() {
        QTest::addColumn<bool>("output_field");
        QTest::addColumn<QString>("text");
        QTest::newRow("the default length, centred") << false << u"12"_s;
        QTest::newRow("a password") << true << u"kpMz%hWL7J&9"_s;
        QTest::newRow("a long password, scrolled to its end")
            << true << u"kpMz%hWL7J&9CZvw!MHb%YrM6qOpYozm*z5k"_s.repeated(8);
    }
    void aScreenReaderFindsEachCharacterWhereItIsDrawn() {
        QFETCH(bool, output_field);
        QFETCH(QString, text);
        QLineEdit* field = output_field ? ui.password_entry : ui.length_entry;
        field->setText(text);
        field->setCursorPosition(static_cast<int>(text.size()));
        field->repaint(); // the field scrolls its text as it paints
        QAccessibleTextInterface* heard =
            QAccessible::queryAccessibleInterface(field)->textInterface();
        // The cursor's place on screen before `position`: its rectangle reaches 5 pixels left.
        const auto cursor_x = [field](int position) {
            field->setCursorPosition(position);
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            return field->mapToGlobal(QPoint(cursor.left() + 5, 0)).x();
        };
        const QRect shown(field->mapToGlobal(QPoint(0, 0)), field->size());
        int drawn = 0;
        for (int offset = 0; offset < text.size(); ++offset) {
            const int left = cursor_x(offset);
            const int right = cursor_x(offset + 1);
            if (left < shown.left() || right > shown.right())
                continue; // scrolled out of sight
            const QRect character = heard->characterRect(offset);
            QVERIFY2(qAbs(character.left() - left) <= 1 && qAbs(character.right() + 1 - right) <= 1,
                     qPrintable(u"character %1 at %2..%3, drawn at %4..%5"_s.arg(offset)
                                    .arg(character.left())
                                    .arg(character.right() + 1)
                                    .arg(left)
                                    .arg(right)));
            QVERIFY(shown.contains(character));
            ++drawn;
        }
        QVERIFY(drawn >= std::min<qsizetype>(text.size(), 20));
        QCOMPARE(heard->characterRect(static_cast<int>(text.size())), QRect()); // past the end
    }

    // Symbols end a "word" in a line edit; in the output field the password is one token.
    void doubleClickSelectsAWholePasswordButAWordOfOtherText_data() {
        QTest::addColumn<bool>("output_field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("clicked_at");
        QTest::addColumn<QString>("selected");
        QTest::newRow("percent and ampersand")
            << true << u"kpMz%hWL7J&9"_s << 6 << u"kpMz%hWL7J&9"_s;
        QTest::newRow("bang and percent") << true << u"CZvw!MHb%YrM"_s << 6 << u"CZvw!MHb%YrM"_s;
        QTest::newRow("asterisk at the end") << true << u"6qOpYozm*z5k"_s << 3 << u"6qOpYozm*z5k"_s;
        QTest::newRow("text typed into the output field") << true << u"ab cd"_s << 1 << u"ab cd"_s;
        QTest::newRow("length field keeps words") << false << u"12 345"_s << 4 << u"345"_s;
    }
    void doubleClickSelectsAWholePasswordButAWordOfOtherText() {
        QFETCH(bool, output_field);
        QFETCH(QString, text);
        QFETCH(int, clicked_at);
        QFETCH(QString, selected);
        QLineEdit* field = output_field ? ui.password_entry : ui.length_entry;
        field->setText(text);
        const QPoint at = point_at(field, clicked_at);
        field->deselect();
        QTest::mouseDClick(field, Qt::LeftButton, {}, at);
        QCOMPARE(field->selectedText(), selected);
    }

    void theOutputFieldStaysAnOrdinaryFieldAfterADoubleClick() {
        ui.password_entry->setText(u"kpMz%hWL7J&9"_s);
        const QPoint at = point_at(ui.password_entry, 6);
        QTest::mouseDClick(ui.password_entry, Qt::LeftButton, {}, at);
        QTest::mouseClick(ui.password_entry, Qt::LeftButton, {}, at); // a triple-click
        QCOMPARE(ui.password_entry->selectedText(), u"kpMz%hWL7J&9"_s);
        QTest::keyClick(ui.password_entry, Qt::Key_End);
        QTest::keyClick(ui.password_entry, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(ui.password_entry->selectedText(), u"9"_s);
        QTest::keyClicks(ui.password_entry, u"x"_s);
        QCOMPARE(ui.password_entry->text(), u"kpMz%hWL7J&x"_s);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
