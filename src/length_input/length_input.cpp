#include "length_input.hpp"

#include "decimal_digits.hpp"

#include <algorithm>

namespace {

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::variant<std::size_t, length_refusal> read_length(std::u16string_view input_text) {
    if (input_text.empty())
        return length_refusal::not_whole_number;

    // Past max_length the value stays pinned just above it, so it cannot overflow: every digit
    // must still be checked, but the number itself no longer matters.
    std::size_t user_length = 0;
    for (std::size_t i = 0; i < input_text.size(); ++i) {
        char32_t code_point = input_text[i];
        if (is_high_surrogate(input_text[i]) && i + 1 < input_text.size() &&
            is_low_surrogate(input_text[i + 1])) {
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (input_text[i + 1] - 0xDC00);
            ++i;
        }
        const int digit = decimal_digit_value(code_point);
        if (digit < 0)
            return length_refusal::not_whole_number;
        user_length = std::min(user_length * 10 + static_cast<std::size_t>(digit), max_length + 1);
    }
    if (user_length == 0)
        return length_refusal::zero;
    if (user_length > max_length)
        return length_refusal::too_large;
    return user_length;
}
