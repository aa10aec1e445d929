#include "text_pieces.hpp"

#include <QTextBoundaryFinder>

#include <optional>

namespace {

// Where the pieces of one kind begin and end in a text. Qt's own answers to these questions
// (QAccessibleTextInterface's) step through the boundaries until a position that never comes at
// the end of a word or before a symbol: here every step moves one position towards an end of the
// text, and the ends are always edges.
class piece_edges {
public:
    piece_edges(const QString& text, QAccessible::TextBoundaryType boundary)
        : text_(text)
        , boundary_(boundary) {
        switch (boundary) {
        case QAccessible::CharBoundary:
            finder_.emplace(QTextBoundaryFinder::Grapheme, text);
            break;
        case QAccessible::WordBoundary:
            finder_.emplace(QTextBoundaryFinder::Word, text);
            break;
        case QAccessible::SentenceBoundary:
            finder_.emplace(QTextBoundaryFinder::Sentence, text);
            break;
        default:
            break;
        }
    }

    int length() const { return static_cast<int>(text_.size()); }

    // The piece that holds the character at `position`, 0 <= position < length().
    text_piece holding(int position) {
        int start = position;
        while (!is_edge(start))
            --start;
        int end = position + 1;
        while (!is_edge(end))
            ++end;
        return {start, end};
    }

private:
    bool is_edge(int position) {
        if (position <= 0 || position >= length())
            return true;
        if (boundary_ == QAccessible::LineBoundary || boundary_ == QAccessible::ParagraphBoundary)
            return text_[position - 1] == u'\n';
        if (!finder_)
            return false; // the whole text is one piece
        finder_->setPosition(position);
        // Between two symbols or two spaces lies a word boundary where no word starts or ends.
        return finder_->isAtBoundary() &&
               (finder_->boundaryReasons() &
                (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    }

    const QString& text_;
    QAccessible::TextBoundaryType boundary_;
    std::optional<QTextBoundaryFinder> finder_;
};

} // namespace

text_piece piece_of(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    piece_place place) {
    const int length = static_cast<int>(text.size());
    if (offset == -1)
        offset = length;
    if (length == 0 || offset < 0 || offset > length)
        return {};
    piece_edges edges(text, boundary);

    // At the end, a character piece is the empty one there, which is none itself but has the
    // last character before it.
    text_piece here{length, length};
    if (offset < length)
        here = edges.holding(offset);
    else if (boundary != QAccessible::CharBoundary)
        here = edges.holding(length - 1);

    switch (place) {
    case piece_place::before:
        return here.start == 0 ? text_piece{} : edges.holding(here.start - 1);
    case piece_place::at:
        return here.start == length ? text_piece{} : here;
    case piece_place::after:
        return here.end == length ? text_piece{} : edges.holding(here.end);
    }
    return {};
}
