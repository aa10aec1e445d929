/*
 * Compares decimal_digit_value with a reference list for each code point, and checks that the list
 * and the table are of the same Unicode version.
 */
#include "length_input/decimal_digit_runs.hpp"
#include "length_input/decimal_digits.hpp"
#include "reference_digits.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DecimalDigits, TheReferenceListIsOfTheTablesUnicodeVersion) {
    EXPECT_EQ(reference_digits_version(), unicode_version);
}

TEST(DecimalDigits, MatchTheReferenceListForEveryCodePoint) {
    const auto reference = reference_digits();
    ASSERT_EQ(reference.size(), 760u) << "reference list not found or not read whole";
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // A code point missing from the list is no digit and must give -1.
        const auto found = reference.find(cp);
        ASSERT_EQ(decimal_digit_value(cp), found == reference.end() ? -1 : found->second)
            << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(cp);
    }
}

TEST(DecimalDigits, NothingBeyondTheCodeSpaceIsADigit) {
    // The first value after the last code point, 0x10FFFF.
    EXPECT_EQ(decimal_digit_value(0x110000), -1);
    EXPECT_EQ(decimal_digit_value(0xFFFFFFFF), -1);
}

} // namespace
