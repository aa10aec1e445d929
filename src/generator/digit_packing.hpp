#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Exactly uniform symbols from uniformly random words, several symbols a word.
//
// A word is accepted when it lies below `limit`, a whole multiple of radix^per_word, and
// rejected otherwise. An accepted word is uniform on [0, limit), so each tuple of its lowest
// `per_word` base-`radix` digits has exactly limit / radix^per_word preimages: the digits are
// independent and each exactly uniform. Packing many digits into one wide word wastes far fewer
// random bits than one rejection-sampled byte per digit.
//
// The digits come out least significant first, each as symbols[digit]. For speed the word is
// split once into a low and a high half of the digits, each small enough for 32-bit arithmetic
// when the word has 64 bits, and each half is spelled two symbols at a time from a table of all
// radix² pairs: about a third of the work of taking one digit at a time off the whole word.
template <std::unsigned_integral Word, unsigned radix, class Symbol>
class digit_packing {
    static_assert(radix >= 2 && radix <= std::numeric_limits<Word>::max());

    static constexpr Word power(unsigned exponent) {
        Word p = 1;
        for (unsigned k = 0; k < exponent; ++k)
            p *= static_cast<Word>(radix);
        return p;
    }

public:
    // The largest k with radix^k below the word's range (one fewer when radix is a power of two,
    // which keeps the scheme exact and only wastes a little).
    static constexpr unsigned per_word = [] {
        unsigned k = 0;
        for (Word p = 1; p <= std::numeric_limits<Word>::max() / radix; p *= radix)
            ++k;
        return k;
    }();

    static constexpr Word span = power(per_word);
    static constexpr Word limit = std::numeric_limits<Word>::max() / span * span;

    explicit constexpr digit_packing(const std::array<Symbol, radix>& symbols)
        : symbols_(symbols) {
        for (unsigned p = 0; p < radix * radix; ++p)
            pairs_[p] = {symbols[p % radix], symbols[p / radix]};
    }

    // Writes the `per_word` symbols of `word` to `out` and returns true; returns false and
    // writes nothing when `word` is rejected.
    constexpr bool spell(Word word, Symbol* out) const {
        if (word >= limit)
            return false;
        const Word high = word / low_span;
        spell_half<low_digits>(static_cast<half>(word - high * low_span), out);
        spell_half<high_digits>(static_cast<half>(high % high_span), out + low_digits);
        return true;
    }

private:
    static constexpr unsigned low_digits = per_word / 2;
    static constexpr unsigned high_digits = per_word - low_digits;
    static constexpr Word low_span = power(low_digits);
    static constexpr Word high_span = power(high_digits);
    static constexpr unsigned pair_span = radix * radix;

    // Narrow enough for the fast instructions, wide enough for radix^high_digits.
    using half = std::conditional_t<(high_span <= std::numeric_limits<std::uint32_t>::max()),
                                    std::uint32_t, Word>;

    template <unsigned digits>
    constexpr void spell_half(half value, Symbol* out) const {
        for (unsigned k = 0; k + 2 <= digits; k += 2) {
            std::copy_n(pairs_[value % pair_span].data(), 2, out + k);
            value /= pair_span;
        }
        if constexpr (digits % 2 == 1)
            out[digits - 1] = symbols_[value]; // below radix now: one digit is left
    }

    std::array<Symbol, radix> symbols_;
    std::array<std::array<Symbol, 2>, radix * radix> pairs_{};
};
