#include "generator/digit_packing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace {

// Feeds every value of a narrow word type through the same code the generator runs on 64-bit
// words, and counts what comes out: exact uniformity means every digit tuple has the same number
// of preimages and nothing else is accepted.
template <class Word>
void expect_every_tuple_equally_often() {
    using packing = digit_packing<Word, 70>;
    std::map<std::vector<unsigned>, unsigned> preimages;
    unsigned rejected = 0;
    for (unsigned value = 0; value <= std::numeric_limits<Word>::max(); ++value) {
        std::vector<unsigned> digits;
        const bool accepted = packing::spell(static_cast<Word>(value), packing::per_word,
                                             [&](unsigned d) { digits.push_back(d); });
        if (!accepted) {
            EXPECT_TRUE(digits.empty());
            ++rejected;
            continue;
        }
        for (const unsigned d : digits)
            ASSERT_LT(d, 70u);
        ++preimages[digits];
    }
    EXPECT_EQ(preimages.size(), packing::span);
    for (const auto& [digits, count] : preimages)
        ASSERT_EQ(count, packing::limit / packing::span);
    EXPECT_EQ(rejected, std::numeric_limits<Word>::max() - packing::limit + 1u);
}

TEST(DigitPacking, EveryByteValueGivesEachIndexTheSameCount) {
    expect_every_tuple_equally_often<std::uint8_t>();
}

TEST(DigitPacking, EverySixteenBitValueGivesEachPairTheSameCount) {
    expect_every_tuple_equally_often<std::uint16_t>();
}

TEST(DigitPacking, SixtyFourBitWordsCarryTenDigitsBelowSixTimesSeventyToTheTenth) {
    using packing = digit_packing<std::uint64_t, 70>;
    constexpr std::uint64_t seventy_to_the_tenth = 2824752490000000000u;
    static_assert(packing::per_word == 10);
    static_assert(packing::span == seventy_to_the_tenth);
    static_assert(packing::limit == 6 * seventy_to_the_tenth);

    std::vector<unsigned> digits;
    auto collect = [&](unsigned d) { digits.push_back(d); };

    EXPECT_TRUE(packing::spell(packing::limit - 1, 10, collect));
    EXPECT_EQ(digits, std::vector<unsigned>(10, 69));

    digits.clear();
    EXPECT_TRUE(packing::spell(69 + 70 * 5, 3, collect)); // least significant digit first
    EXPECT_EQ(digits, (std::vector<unsigned>{69, 5, 0}));

    digits.clear();
    EXPECT_FALSE(packing::spell(packing::limit, 10, collect));
    EXPECT_FALSE(packing::spell(std::numeric_limits<std::uint64_t>::max(), 10, collect));
    EXPECT_TRUE(digits.empty());
}

} // namespace
