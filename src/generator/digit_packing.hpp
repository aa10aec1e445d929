#pragma once

#include <concepts>
#include <limits>

// Exactly uniform digits in base `radix` from uniformly random words, several digits a word.
//
// A word is accepted when it lies below `limit`, a whole multiple of radix^per_word, and
// rejected otherwise. An accepted word is uniform on [0, limit), so each tuple of its lowest
// `per_word` base-`radix` digits has exactly limit / radix^per_word preimages: the digits are
// independent and each exactly uniform. Packing many digits into one wide word wastes far fewer
// random bits than one rejection-sampled byte per digit.
template <std::unsigned_integral Word, unsigned radix>
struct digit_packing {
    static_assert(radix >= 2 && radix <= std::numeric_limits<Word>::max());

    // The largest k with radix^k below the word's range (one fewer when radix is a power of two,
    // which keeps the scheme exact and only wastes a little).
    static constexpr unsigned per_word = [] {
        unsigned k = 0;
        for (Word p = 1; p <= std::numeric_limits<Word>::max() / radix; p *= radix)
            ++k;
        return k;
    }();

    static constexpr Word span = [] {
        Word p = 1;
        for (unsigned k = 0; k < per_word; ++k)
            p *= radix;
        return p;
    }();

    static constexpr Word limit = std::numeric_limits<Word>::max() / span * span;

    // Passes the lowest `count` (at most per_word) digits of `word` to `out`, least significant
    // first, and returns true; returns false without calling `out` when `word` is rejected.
    template <class Out>
    static constexpr bool spell(Word word, unsigned count, Out&& out) {
        if (word >= limit)
            return false;
        for (unsigned k = 0; k < count; ++k) {
            out(static_cast<unsigned>(word % radix));
            word /= radix;
        }
        return true;
    }
};
