/*
 * Tests how digit_packing turns random words into equally likely digits. For 8- and 16-bit words
 * one template runs through the whole range, compares spell with plain division and counts how
 * often each tuple comes out; 64-bit words are too many for that, so chosen values around the
 * limits are tried. A word falls into one of three ranges: below limit it gives per_word digits,
 * in the next spare_limit values spare_per_word digits of the excess, and above that none.
 */
#include "generator/digit_packing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace {

// Symbols that are the digits themselves, so what comes out can be counted.
template <class Word, unsigned radix>
constexpr auto digit_symbols = [] {
    std::array<unsigned, radix> symbols{};
    std::iota(symbols.begin(), symbols.end(), 0u);
    return digit_packing<Word, radix, unsigned>(symbols);
}();

// Base-radix digits of `word`, least significant first: what spell must produce.
template <class Word, unsigned radix>
std::vector<unsigned> plain_digits(Word word, unsigned count) {
    std::vector<unsigned> digits;
    // The division widens a narrow Word to unsigned, hence the cast back. In base 70, 419 with a
    // count of 3 gives 69, 5, 0: zeros at the top are kept, so the result has exactly count
    // digits.
    for (unsigned k = 0; k < count; ++k, word = static_cast<Word>(word / radix))
        digits.push_back(static_cast<unsigned>(word % radix));
    return digits;
}

// Feeds every value of a narrow word type through the same code the generator runs on 64-bit
// words, and counts what comes out: exact uniformity means every digit tuple of a length has
// the same number of preimages, and nothing else is accepted. Odd and even digit counts per
// word, the digits recycled from words above the limit, and the two-at-a-time table all run
// through here.
template <class Word, unsigned radix>
void expect_every_tuple_equally_often() {
    using packing = digit_packing<Word, radix, unsigned>;
    constexpr auto& speller = digit_symbols<Word, radix>;
    std::map<std::vector<unsigned>, unsigned> preimages;
    unsigned nothing = 0;
    // The counter must be wider than Word: an 8-bit one would wrap from 255 to 0 and the loop
    // would never end.
    for (unsigned value = 0; value <= std::numeric_limits<Word>::max(); ++value) {
        // ~0u cannot be a digit in these bases, so a place still holding it was not written.
        std::vector<unsigned> digits(packing::per_word, ~0u);
        const unsigned count = speller.spell(static_cast<Word>(value), digits.data());
        const bool spare = value >= packing::limit;
        ASSERT_EQ(count, !spare                                          ? packing::per_word
                         : value - packing::limit < packing::spare_limit ? packing::spare_per_word
                                                                         : 0u)
            << "word " << value;
        for (std::size_t i = count; i < digits.size(); ++i)
            ASSERT_EQ(digits[i], ~0u) << "written beyond what was spelled";
        if (count == 0) {
            ++nothing;
            continue;
        }
        digits.resize(count);
        // Above the limit the digits are those of the excess, not of the word: with 16 bits and
        // base 70, 63701 is 1 above the limit of 63700 and must give the single digit 1.
        ASSERT_EQ(digits, (plain_digits<Word, radix>(
                              static_cast<Word>(spare ? value - packing::limit : value), count)))
            << "word " << value;
        ++preimages[digits];
    }
    // Tuples of different lengths may have different counts, so each length is judged apart. A set
    // with a single element means that the tuples of that length came out equally often.
    std::map<std::size_t, std::set<unsigned>> counts_by_length;
    std::map<std::size_t, unsigned> tuples_by_length;
    for (const auto& [digits, count] : preimages) {
        counts_by_length[digits.size()].insert(count);
        ++tuples_by_length[digits.size()];
    }
    EXPECT_EQ(tuples_by_length[packing::per_word], packing::span);
    EXPECT_EQ(counts_by_length[packing::per_word],
              std::set<unsigned>{packing::limit / packing::span});
    if constexpr (packing::spare_per_word > 0) {
        EXPECT_EQ(tuples_by_length[packing::spare_per_word], packing::spare_span);
        EXPECT_EQ(counts_by_length[packing::spare_per_word],
                  std::set<unsigned>{packing::spare_limit / packing::spare_span});
    }
    EXPECT_EQ(nothing,
              std::numeric_limits<Word>::max() - packing::limit + 1u - packing::spare_limit);
}

// 70 fits three times into 256, so the words below 210 give one digit, each digit from three
// words; the 46 left are fewer than 70 and give nothing.
TEST(DigitPacking, EveryByteValueGivesEachIndexTheSameCount) {
    expect_every_tuple_equally_often<std::uint8_t, 70>();
}

// 13 * 4900 = 63700 words give pairs; of the 1836 left, 26 * 70 = 1820 give one digit and 16 give
// nothing.
TEST(DigitPacking, EverySixteenBitValueGivesEachPairTheSameCount) {
    expect_every_tuple_equally_often<std::uint16_t, 70>();
}

// Three words for each of the 7^5 = 16807 tuples, then six for each of the 7^4 = 2401 shorter
// ones, which leaves 709 words that give nothing.
TEST(DigitPacking, EverySixteenBitValueInBaseSevenGivesEachFiveDigitTupleTheSameCount) {
    static_assert(digit_packing<std::uint16_t, 7, unsigned>::per_word == 5);       // 2 + 3
    static_assert(digit_packing<std::uint16_t, 7, unsigned>::spare_per_word == 4); // 2 + 2
    expect_every_tuple_equally_often<std::uint16_t, 7>();
}

// 3^10 = 59049 fits once and leaves 6487 words, just short of 3^8 = 6561, so there are seven spare
// digits and not eight.
TEST(DigitPacking, EverySixteenBitValueInBaseThreeGivesEachTenDigitTupleTheSameCount) {
    static_assert(digit_packing<std::uint16_t, 3, unsigned>::per_word == 10);      // 5 + 5
    static_assert(digit_packing<std::uint16_t, 3, unsigned>::spare_per_word == 7); // 3 + 4
    expect_every_tuple_equally_often<std::uint16_t, 3>();
}

TEST(DigitPacking, SixtyFourBitWordsCarryTenDigitsBelowSixTimesSeventyToTheTenthAndNineAbove) {
    using packing = digit_packing<std::uint64_t, 70, unsigned>;
    constexpr std::uint64_t seventy_to_the_fifth = 1680700000u;
    constexpr std::uint64_t seventy_to_the_tenth = 2824752490000000000u;
    static_assert(packing::per_word == 10);
    static_assert(packing::span == seventy_to_the_tenth);
    static_assert(packing::limit == 6 * seventy_to_the_tenth);
    static_assert(packing::spare_per_word == 9);
    // 2^64 - 6 * 70^10 is about 1.498e18, and 70^9, about 4.035e16, fits into that 37 times.
    static_assert(packing::spare_limit == 37 * (seventy_to_the_tenth / 70));
    constexpr auto& speller = digit_symbols<std::uint64_t, 70>;

    // Where the halves meet, where the discarded top digit changes, and the last accepted word.
    const std::uint64_t words[] = {0,
                                   1,
                                   69 + 70 * 5,
                                   seventy_to_the_fifth - 1,
                                   seventy_to_the_fifth,
                                   seventy_to_the_tenth - 1,
                                   seventy_to_the_tenth,
                                   5 * seventy_to_the_tenth + seventy_to_the_fifth - 1,
                                   packing::limit - 1,
                                   0x0123'4567'89AB'CDEF};
    for (const std::uint64_t word : words) {
        std::array<unsigned, 10> digits{};
        ASSERT_EQ(speller.spell(word, digits.data()), 10u) << word;
        EXPECT_EQ(std::vector(digits.begin(), digits.end()),
                  (plain_digits<std::uint64_t, 70>(word, 10)))
            << word;
    }

    // Above the limit: nine digits of the excess, up to the spare limit.
    for (const std::uint64_t excess :
         {std::uint64_t{0}, std::uint64_t{123456789}, packing::spare_limit - 1}) {
        std::array<unsigned, 10> digits{};
        ASSERT_EQ(speller.spell(packing::limit + excess, digits.data()), 9u) << excess;
        EXPECT_EQ(std::vector(digits.begin(), digits.begin() + 9),
                  (plain_digits<std::uint64_t, 70>(excess, 9)))
            << excess;
    }

    std::array<unsigned, 10> untouched{};
    // The first word past both ranges, then the largest word there is: neither may give digits or
    // change the buffer.
    EXPECT_EQ(speller.spell(packing::limit + packing::spare_limit, untouched.data()), 0u);
    EXPECT_EQ(speller.spell(std::numeric_limits<std::uint64_t>::max(), untouched.data()), 0u);
    EXPECT_EQ(untouched, (std::array<unsigned, 10>{}));
}

} // namespace
