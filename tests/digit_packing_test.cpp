#include "generator/digit_packing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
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
    for (unsigned k = 0; k < count; ++k, word = static_cast<Word>(word / radix))
        digits.push_back(static_cast<unsigned>(word % radix));
    return digits;
}

// Feeds every value of a narrow word type through the same code the generator runs on 64-bit
// words, and counts what comes out: exact uniformity means every digit tuple has the same number
// of preimages and nothing else is accepted. Odd and even digit counts per word, with and
// without the two-at-a-time table, all run through here.
template <class Word, unsigned radix>
void expect_every_tuple_equally_often() {
    using packing = digit_packing<Word, radix, unsigned>;
    constexpr auto& speller = digit_symbols<Word, radix>;
    std::map<std::vector<unsigned>, unsigned> preimages;
    unsigned rejected = 0;
    for (unsigned value = 0; value <= std::numeric_limits<Word>::max(); ++value) {
        std::vector<unsigned> digits(packing::per_word, ~0u);
        if (!speller.spell(static_cast<Word>(value), digits.data())) {
            ASSERT_EQ(digits, std::vector<unsigned>(packing::per_word, ~0u));
            ++rejected;
            continue;
        }
        ASSERT_EQ(digits, (plain_digits<Word, radix>(static_cast<Word>(value), packing::per_word)))
            << "word " << value;
        ++preimages[digits];
    }
    EXPECT_EQ(preimages.size(), packing::span);
    for (const auto& [digits, count] : preimages)
        ASSERT_EQ(count, packing::limit / packing::span);
    EXPECT_EQ(rejected, std::numeric_limits<Word>::max() - packing::limit + 1u);
}

TEST(DigitPacking, EveryByteValueGivesEachIndexTheSameCount) {
    expect_every_tuple_equally_often<std::uint8_t, 70>();
}

TEST(DigitPacking, EverySixteenBitValueGivesEachPairTheSameCount) {
    expect_every_tuple_equally_often<std::uint16_t, 70>();
}

TEST(DigitPacking, EverySixteenBitValueInBaseSevenGivesEachFiveDigitTupleTheSameCount) {
    static_assert(digit_packing<std::uint16_t, 7, unsigned>::per_word == 5); // 2 + 3
    expect_every_tuple_equally_often<std::uint16_t, 7>();
}

TEST(DigitPacking, EverySixteenBitValueInBaseThreeGivesEachTenDigitTupleTheSameCount) {
    static_assert(digit_packing<std::uint16_t, 3, unsigned>::per_word == 10); // 5 + 5
    expect_every_tuple_equally_often<std::uint16_t, 3>();
}

TEST(DigitPacking, SixtyFourBitWordsCarryTenDigitsBelowSixTimesSeventyToTheTenth) {
    using packing = digit_packing<std::uint64_t, 70, unsigned>;
    constexpr std::uint64_t seventy_to_the_fifth = 1680700000u;
    constexpr std::uint64_t seventy_to_the_tenth = 2824752490000000000u;
    static_assert(packing::per_word == 10);
    static_assert(packing::span == seventy_to_the_tenth);
    static_assert(packing::limit == 6 * seventy_to_the_tenth);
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
        ASSERT_TRUE(speller.spell(word, digits.data())) << word;
        EXPECT_EQ(std::vector(digits.begin(), digits.end()),
                  (plain_digits<std::uint64_t, 70>(word, 10)))
            << word;
    }

    std::array<unsigned, 10> untouched{};
    EXPECT_FALSE(speller.spell(packing::limit, untouched.data()));
    EXPECT_FALSE(speller.spell(std::numeric_limits<std::uint64_t>::max(), untouched.data()));
    EXPECT_EQ(untouched, (std::array<unsigned, 10>{}));
}

} // namespace
