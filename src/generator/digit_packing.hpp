#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

// Exactly uniform symbols from uniformly random words, several symbols a word.
//
// A word below `limit`, a whole multiple of radix^per_word, is uniform on [0, limit), so each
// tuple of its lowest `per_word` base-`radix` digits has exactly limit / radix^per_word
// preimages: the digits are independent and each exactly uniform. A word at or above `limit` is
// not thrown away whole: its excess over `limit` is uniform in its own right, and below
// `spare_limit`, a whole multiple of radix^spare_per_word, it gives `spare_per_word` digits
// the same way. Only words beyond that give nothing. Packing many digits into one wide word
// wastes far fewer random bits than one rejection-sampled byte per digit.
//
// The digits come out least significant first, each as symbols[digit]. For speed the number is
// split once into a low and a high half of its digits, each small enough for 32-bit arithmetic
// when the word has 64 bits, and each half is spelled two symbols at a time from a table of all
// radix² pairs.
template <std::unsigned_integral Word, unsigned radix, class Symbol>
class digit_packing {
    static_assert(radix >= 2 && radix <= std::numeric_limits<Word>::max());

    static constexpr Word power(unsigned exponent) {
        Word p = 1;
        for (unsigned k = 0; k < exponent; ++k)
            p *= static_cast<Word>(radix);
        return p;
    }

    // The largest k with radix^k at most `values`.
    static constexpr unsigned digits_below(Word values) {
        unsigned k = 0;
        for (Word p = radix; p <= values; p *= radix) {
            ++k;
            if (p > std::numeric_limits<Word>::max() / radix)
                break;
        }
        return k;
    }

public:
    // The largest k with radix^k below the word's range (one fewer when radix is a power of two,
    // which keeps the scheme exact and only wastes a little).
    static constexpr unsigned per_word = digits_below(std::numeric_limits<Word>::max());
    static constexpr Word span = power(per_word);
    static constexpr Word limit = std::numeric_limits<Word>::max() / span * span;

    // What the words at or above `limit` give: their excess, max - limit + 1 values in all.
    static constexpr unsigned spare_per_word =
        digits_below(static_cast<Word>(std::numeric_limits<Word>::max() - limit + 1));
    static constexpr Word spare_span = power(spare_per_word);
    static constexpr Word spare_limit =
        spare_per_word == 0 ? 0
                            : static_cast<Word>(std::numeric_limits<Word>::max() - limit + 1) /
                                  spare_span * spare_span;

    explicit constexpr digit_packing(const std::array<Symbol, radix>& symbols)
        : symbols_(symbols) {
        for (unsigned p = 0; p < radix * radix; ++p)
            pairs_[p] = {symbols[p % radix], symbols[p / radix]};
    }

    // Writes the symbols of `word` to `out`, which has room for per_word of them, and returns
    // how many: per_word, spare_per_word, or none.
    constexpr unsigned spell(Word word, Symbol* out) const {
        if (word < limit) {
            spell_digits<per_word>(word, out);
            return per_word;
        }
        if constexpr (spare_per_word > 0) {
            if (const Word spare = static_cast<Word>(word - limit); spare < spare_limit) {
                spell_digits<spare_per_word>(spare, out);
                return spare_per_word;
            }
        }
        return 0;
    }

private:
    static constexpr unsigned pair_span = radix * radix;

    // The lowest `digits` digits of `value`.
    template <unsigned digits>
    constexpr void spell_digits(Word value, Symbol* out) const {
        constexpr unsigned low_digits = digits / 2;
        constexpr unsigned high_digits = digits - low_digits;
        constexpr Word low_span = power(low_digits);
        constexpr Word high_span = power(high_digits);
        // Narrow enough for the fast instructions, wide enough for radix^high_digits.
        using half = std::conditional_t<(high_span <= std::numeric_limits<std::uint32_t>::max()),
                                        std::uint32_t, Word>;
        const Word high = value / low_span;
        spell_half<low_digits, half>(static_cast<half>(value - high * low_span), out);
        spell_half<high_digits, half>(static_cast<half>(high % high_span), out + low_digits);
    }

    template <unsigned digits, class half>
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
