/*
 * Tests password, which draws random words from a source and spells them through the alphabet.
 * scripted_source feeds it chosen 64-bit words, and digits_to_word builds such a word from the
 * digits it is to spell, so the expected text is known exactly. Other tests use a source of zero
 * bytes, which gives nothing but 'a', or one that fails on its second call, to check bulk reading
 * and what is left after an error. The last tests draw from the default source.
 */
#include "generator/alphabet.hpp"
#include "generator/digit_packing.hpp"
#include "generator/password.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

using packing = digit_packing<std::uint64_t, 70, char>;

// Hands out the given 64-bit words in order and notes the size of every request.
struct scripted_source {
    std::deque<std::uint64_t> words;
    std::vector<std::size_t> requests;

    // The returned function keeps a pointer to this object, so the object must outlive it.
    random_bytes fill() {
        return [this](std::span<std::byte> buffer) {
            requests.push_back(buffer.size());
            // A request must be for whole words that the script still holds; a password that draws
            // more than expected fails here instead of reading past the last word.
            if (buffer.size() % sizeof(std::uint64_t) != 0 ||
                buffer.size() / sizeof(std::uint64_t) > words.size())
                throw std::logic_error("asked for bytes the script does not have");
            for (std::size_t at = 0; at < buffer.size(); at += sizeof(std::uint64_t)) {
                // Copied in the machine's own byte order, so the bytes read back as a 64-bit word
                // give the scripted value.
                std::memcpy(buffer.data() + at, &words.front(), sizeof(std::uint64_t));
                words.pop_front();
            }
        };
    }
};

std::uint64_t digits_to_word(std::initializer_list<unsigned> least_significant_first) {
    std::uint64_t word = 0;
    std::uint64_t scale = 1;
    // {1, 26} gives 1 + 26 * 70 = 1821. Ten digits still fit, as 70^10 is below 2^64.
    for (const unsigned digit : least_significant_first) {
        word += digit * scale;
        scale *= 70;
    }
    return word;
}

// Digits in the tests below are positions in this order: 26 is 'A', 52 is '0', 62 is '!'.
TEST(Alphabet, HoldsSeventyDistinctCharactersInFourGroups) {
    ASSERT_EQ(simvol.size(), 70u);
    EXPECT_EQ(std::set<char>(simvol.begin(), simvol.end()).size(), 70u);
    for (std::size_t i = 0; i < 26; ++i) {
        EXPECT_EQ(simvol[i], 'a' + static_cast<char>(i));
        EXPECT_EQ(simvol[26 + i], 'A' + static_cast<char>(i));
    }
    EXPECT_EQ(simvol.substr(52, 10), "0123456789");
    EXPECT_EQ(simvol.substr(62), "!@#$%^&*");
}

TEST(Password, EachAcceptedWordSpellsItsDigitsFirstToLast) {
    scripted_source source{{digits_to_word({1, 26, 52, 62, 69})}, {}};
    EXPECT_EQ(password(5, source.fill()), "bA0!*");
}

TEST(Password, WordsGivingFewerCharactersAreMadeUpFor) {
    // Ten characters, none, nine from a word above the limit, then two of the last word's ten.
    const std::uint64_t nothing = std::numeric_limits<std::uint64_t>::max();
    scripted_source source{{0, nothing, packing::limit, packing::limit - 1}, {}};
    // limit - 1 has the digit 69 in each of its ten places, hence the two '*' from the last word.
    EXPECT_EQ(password(21, source.fill()), std::string(19, 'a') + "**");
    // Three words would do if all gave ten; what they fell short by costs exactly one more.
    EXPECT_EQ(source.requests, (std::vector<std::size_t>{24, 8}));
}

TEST(Password, Utf16OutputSpellsTheSameCharacters) {
    // Eleven characters: one whole word and the first character of the next.
    const std::uint64_t first = digits_to_word({1, 26, 52, 62, 69, 0, 25, 51, 61, 68});
    // The first word gives nothing, and 27 has 27 as its lowest digit, which spells the final 'B'.
    scripted_source source{{std::numeric_limits<std::uint64_t>::max(), first, 27}, {}};
    std::u16string text(11, u'?');
    password(std::span(text), source.fill());
    EXPECT_EQ(text, u"bA0!*azZ9&B");
}

TEST(Password, FailingSourceLeavesUtf16OutputBlank) {
    int calls = 0;
    // Long enough to need a second call. The '?' filling tells a text that was blanked from one
    // that was never touched.
    std::u16string text(10000, u'?');
    EXPECT_THROW(password(std::span(text),
                          [&](std::span<std::byte> buffer) {
                              if (++calls == 2)
                                  throw std::system_error(
                                      std::make_error_code(std::errc::io_error));
                              std::memset(buffer.data(), 0, buffer.size());
                          }),
                 std::system_error);
    EXPECT_EQ(text, std::u16string(10000, u'\0'));
}

TEST(Password, ReadsRandomBytesInBulk) {
    std::size_t calls = 0;
    const std::string text = password(100000, [&](std::span<std::byte> buffer) {
        ++calls;
        std::memset(buffer.data(), 0, buffer.size());
    });
    EXPECT_EQ(text, std::string(100000, 'a'));
    EXPECT_LE(calls, 100u); // against a hundred thousand characters
}

TEST(Password, ZeroLengthIsEmptyAndDrawsNothing) {
    scripted_source source;
    // The script is empty, so asking for even one word would throw.
    EXPECT_EQ(password(0, source.fill()), "");
    EXPECT_TRUE(source.requests.empty());
}

TEST(Password, FailingSourceThrowsInsteadOfReturningAPartialPassword) {
    int calls = 0;
    const random_bytes fails_second_time = [&](std::span<std::byte> buffer) {
        if (++calls == 2)
            throw std::system_error(std::make_error_code(std::errc::io_error));
        std::memset(buffer.data(), 0, buffer.size());
    };
    EXPECT_THROW(password(10000, fails_second_time), std::system_error);
    // The second call is the one that fails: no retry may follow it.
    EXPECT_EQ(calls, 2);
}

class PasswordLength : public testing::TestWithParam<std::size_t> {};

TEST_P(PasswordLength, HasExactlyThatManyAlphabetCharacters) {
    const std::string text = password(GetParam());
    ASSERT_EQ(text.size(), GetParam());
    EXPECT_EQ(text.find_first_not_of(simvol), std::string::npos);
}

// 9, 10 and 11 lie around the ten characters of one full word; 5120 is exactly 512 such words, and
// 5121 begins another.
INSTANTIATE_TEST_SUITE_P(SystemSource, PasswordLength,
                         testing::Values(1, 9, 10, 11, 12, 5120, 5121, 100000));

TEST(Password, TwoCallsGiveDifferentPasswords) {
    // Equal twelve-character passwords from a sound source: one chance in 70^12.
    EXPECT_NE(password(12), password(12));
}

} // namespace
