/*
 * Checks decimal_digit_value against a reference list: reference_digits reads the list into a map,
 * and the first test compares each code point with it, where one missing from the map must give
 * -1.
 */
#include "window/decimal_digits.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// Code point -> value, from the reference list of Unicode 16.0's General_Category Nd.
std::map<char32_t, int> reference_digits() {
    // A file that cannot be opened gives an empty map and no error here; the size check in the
    // test reports it.
    std::ifstream in(DECIMAL_DIGITS_FILE);
    std::map<char32_t, int> digits;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto first = line.find(';');
        const auto second = line.find(';', first + 1);
        // The first field is hexadecimal, the second decimal: a line starting "0030;0;" stores 48
        // -> 0.
        digits[static_cast<char32_t>(std::stoul(line.substr(0, first), nullptr, 16))] =
            std::stoi(line.substr(first + 1, second - first - 1));
    }
    return digits;
}

TEST(DecimalDigits, MatchUnicode16ForEveryCodePoint) {
    const auto reference = reference_digits();
    ASSERT_EQ(reference.size(), 760u) << "reference list not found or not read whole";
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        const auto found = reference.find(cp);
        ASSERT_EQ(decimal_digit_value(cp), found == reference.end() ? -1 : found->second)
            << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(cp);
    }
}

TEST(DecimalDigits, NothingBeyondTheCodeSpaceIsADigit) {
    EXPECT_EQ(decimal_digit_value(0x110000), -1);
    EXPECT_EQ(decimal_digit_value(0xFFFFFFFF), -1);
}

} // namespace
