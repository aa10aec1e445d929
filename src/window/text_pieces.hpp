#pragma once

#include <QAccessible>
#include <QString>

// The pieces of a field's text that a screen reader asks for: characters, words, sentences and
// lines, as Qt's text boundaries cut them. A word or sentence is what lies between two boundaries
// where one starts or ends (so "ab!!cd" is "ab", "!!", "cd"), as Qt's own cursor moves by them.
struct text_piece {
    int start = -1; // -1, -1: no such piece
    int end = -1;
};

enum class piece_place { before, at, after };

// The piece of `text` that holds the character at `offset` (-1: the end), or the one just before
// or after it. At the end there is no character: the piece there is the last one, but for
// characters, where there is none there and the one before it is the last character.
text_piece piece_of(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    piece_place place);
