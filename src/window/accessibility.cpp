#include "accessibility.hpp"

#include "text_pieces.hpp"

#include "password_copies/wiping_field.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A line edit as Qt presents it (libQt6Widgets does not export its own class for it; checked on
// Qt 6.4.2 and 6.8.2, docs/reliances.md), but for two
// kinds of question. Which attributes hold at an offset: Qt answers with an empty run there, and
// Orca, which reads a line run by run, then reads the text one character short; a line edit's
// text is plain, so one run covers all of it. And which piece of text (character, word, sentence,
// line) stands at, before or after an offset: Qt's answers loop for good at the end of a word and
// at a symbol that starts the text, so the pieces are cut here (text_pieces.hpp).
class text_field final : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit text_field(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {
        addControllingSignal(u"textChanged(const QString&)"_s);
        addControllingSignal(u"returnPressed()"_s);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value && !field()->text().isEmpty())
            return field()->text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            set_field_text(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString attributes(int offset, int* start, int* end) const override {
        // -1 stands for the end, -2 for the cursor.
        const int length = characterCount();
        if (offset == -1)
            offset = length;
        if (offset == -2)
            offset = cursorPosition();
        const bool inside = offset >= 0 && offset <= length;
        *start = inside ? 0 : -1;
        *end = inside ? length : -1;
        return {};
    }

    QString text(int start, int end) const override {
        return start <= end ? field()->text().mid(start, end - start) : QString();
    }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return piece_text(offset, boundary, piece_place::before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return piece_text(offset, boundary, piece_place::after, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return piece_text(offset, boundary, piece_place::at, start, end);
    }

    QRect characterRect(int offset) const override {
        if (text(offset, offset + 1).isEmpty())
            return {};
        // The field's own layout of its line is out of reach: the same layout, made here, tells
        // where the character begins and ends, and the field's one answer about places, which
        // cursor position is nearest a point, tells how far it has shifted the line: the
        // character's middle is the first x where that position is past `offset`.
        QLineEdit* edit = field();
        QTextLayout layout(edit->text(), edit->font());
        QTextOption option;
        option.setTextDirection(edit->layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal begin = line.cursorToX(offset);
        const qreal finish = line.cursorToX(offset + 1);

        const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int reach = qCeil(line.naturalTextWidth()) + 2 * edit->width();
        int before = -reach;
        int past = reach;
        while (past - before > 1) {
            const int x = before + (past - before) / 2;
            (edit->cursorPositionAt(QPoint(x, cursor.center().y())) > offset ? past : before) = x;
        }
        const qreal shift = past - (begin + finish) / 2;
        const int left = qRound(begin + shift);
        const QPoint top_left = edit->mapToGlobal(QPoint(left, cursor.top()));
        return {top_left, QSize(qRound(finish + shift) - left, qCeil(line.height()))};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    void scrollToSubstring(int start, int end) override {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }

    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !field()->hasSelectedText())
            return;
        *start = field()->selectionStart();
        *end = field()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            field()->setSelection(start, end - start);
    }

    void deleteText(int start, int end) override {
        set_field_text(field()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        set_field_text(field()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        set_field_text(field()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(object()); }
    // A screen reader's edit sets the text as setText does; a field that wipes what it lets go
    // wipes the text it replaces.
    void set_field_text(const QString& text) {
        if (auto* wiping = dynamic_cast<wiping_field*>(field()))
            wiping->replace_text(text);
        else
            field()->setText(text);
    }
    QString piece_text(int offset, QAccessible::TextBoundaryType boundary, piece_place place,
                       int* start, int* end) const {
        const QString text = field()->text();
        // -2 stands for the cursor.
        const text_piece piece =
            piece_of(text, boundary, offset == -2 ? cursorPosition() : offset, place);
        *start = piece.start;
        *end = piece.end;
        return piece.start < 0 ? QString() : text.mid(piece.start, piece.end - piece.start);
    }
};

QAccessibleInterface* presentation(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    // Qt presents a top-level plain QWidget as a client area ("filler" over AT-SPI); the
    // program's window, its only one, is presented as the window it is, named by its title.
    if (class_name == u"QWidget" && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The program's fields show their text; a field that hides it keeps Qt's presentation,
    // which hides it too.
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (class_name == u"QLineEdit" && field->echoMode() == QLineEdit::Normal)
        return new text_field(field);
    return nullptr;
}

} // namespace

void present_to_screen_readers() {
    QAccessible::installFactory(presentation);
}
