/*
 * Tests read_length, which turns a text into a length or a reason for refusing it. A table pairs
 * texts with the expected reading, and one parameterized test runs through it; texts of a million
 * characters are tested apart. Decimal digits of several scripts are accepted, even mixed, while
 * signs, spaces and numerals that are not decimal digits are refused.
 */
#include "length_input/length_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using reading = std::variant<std::size_t, length_refusal>;

struct length_case {
    const char* what;
    std::u16string input_text;
    reading expected;
};

// GoogleTest finds this function by its name and the argument's namespace, and so shows the case's
// description where it would otherwise print raw bytes.
void PrintTo(const length_case& c, std::ostream* os) {
    *os << c.what;
}

constexpr auto not_whole = length_refusal::not_whole_number;
constexpr auto zero = length_refusal::zero;
constexpr auto too_large = length_refusal::too_large;

class ReadLength : public testing::TestWithParam<length_case> {};

TEST_P(ReadLength, GivesTheLengthOrTheReasonForRefusal) {
    // Two variants are equal only if they hold the same alternative, so a refusal cannot pass for
    // a length.
    EXPECT_EQ(read_length(GetParam().input_text), GetParam().expected);
}

// The value decides, not the number of digits: 000100000 is accepted, 100001 is not. A character
// that is no digit makes the text not_whole even when the number before it is already too large.
// The lone surrogates are the halves of U+1D7CF, which is D835 DFCF in UTF-16.
const length_case cases[] = {
    {"default", u"12", std::size_t{12}},
    {"one", u"1", std::size_t{1}},
    {"leading zeros", u"007", std::size_t{7}},
    {"empty", u"", not_whole},
    {"zero", u"0", zero},
    {"zeros", u"000", zero},
    {"minus", u"-5", not_whole},
    {"minus zero", u"-0", not_whole},
    {"plus", u"+5", not_whole},
    {"decimal point", u"3.5", not_whole},
    {"exponent", u"1e3", not_whole},
    {"digit separator", u"1_000", not_whole},
    {"leading space", u" 12", not_whole},
    {"trailing space", u"12 ", not_whole},
    {"inner space", u"1 2", not_whole},
    {"non-breaking space", u"12\u00A0", not_whole},
    {"tab", u"\t12", not_whole},
    {"fullwidth twelve", u"\uFF11\uFF12", std::size_t{12}},
    {"Arabic-Indic three", u"\u0663", std::size_t{3}},
    {"mixed scripts", u"1\u0662\u06F3", std::size_t{123}},
    {"Devanagari zeros", u"\u0966\u0966", zero},
    {"superscript two", u"\u00B2", not_whole},
    {"superscript after ASCII", u"1\u00B2", not_whole},
    {"circled one", u"\u2460", not_whole},
    {"Ethiopic one", u"\u1369", not_whole},
    {"Roman numeral one", u"\u2160", not_whole},
    {"Han numeral one", u"\u4E00", not_whole},
    {"mathematical bold one, a surrogate pair", u"\U0001D7CF", std::size_t{1}},
    {"astral and ASCII mixed", u"\U0001D7CF2", std::size_t{12}},
    {"new in Unicode 16: Gurung Khema five", u"\U00016135", std::size_t{5}},
    {"new in Unicode 15: Kawi nine", u"\U00011F59", std::size_t{9}},
    {"lone high surrogate", u"1\xD835", not_whole},
    {"lone low surrogate", std::u16string{0xDFCF, u'1'}, not_whole},
    {"surrogates in the wrong order", std::u16string{0xDFCF, 0xD835}, not_whole},
    {"largest accepted", u"100000", std::size_t{100000}},
    {"largest accepted behind zeros", u"000100000", std::size_t{100000}},
    {"one too many", u"100001", too_large},
    {"beyond 64 bits", u"99999999999999999999999999", too_large},
    {"beyond 64 bits, then a letter", u"99999999999999999999999999x", not_whole},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadLength, testing::ValuesIn(cases));

TEST(ReadLength, MillionCharacterTextsAreReadWhole) {
    const std::u16string nines(1'000'000, u'9');
    EXPECT_EQ(read_length(nines), reading{too_large});
    // The letter comes long after the number has passed the largest length, so reading may not
    // stop at that point.
    EXPECT_EQ(read_length(nines + u'x'), reading{not_whole});
    EXPECT_EQ(read_length(std::u16string(1'000'000, u'0') + u"42"), reading{std::size_t{42}});
    EXPECT_EQ(read_length(std::u16string(1'000'000, u'0')), reading{zero});
}

} // namespace
