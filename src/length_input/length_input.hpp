#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

// The longest password the window makes. A line edit shows at most 32767 characters unless told
// otherwise, and laying out a million takes the better part of a second; 100000 is far beyond
// any real use and still shown at once.
inline constexpr std::size_t max_length = 100000;

// Why a length text was refused.
enum class length_refusal {
    not_whole_number, // empty, or holds something that is not a decimal digit
    zero,             // nothing but zeros
    too_large,        // above max_length
};

// Reads the length the user typed. Every code point must be a decimal digit of some script
// (scripts may be mixed, leading zeros are fine); the digits give the number in base 10, most
// significant first. Surrogate pairs count as the code point they encode, a lone surrogate as
// no digit. Takes time linear in the text and never overflows, however many digits it holds.
std::variant<std::size_t, length_refusal> read_length(std::u16string_view input_text);
