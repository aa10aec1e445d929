#include "decimal_digits.hpp"

#include "decimal_digit_runs.hpp"

#include <algorithm>

int decimal_digit_value(char32_t code_point) {
    // The last run starting at or below the code point is the only one it can belong to.
    const auto after =
        std::upper_bound(decimal_digit_zeros.begin(), decimal_digit_zeros.end(), code_point);
    if (after == decimal_digit_zeros.begin())
        return -1;
    const char32_t offset = code_point - *(after - 1);
    return offset < 10 ? static_cast<int>(offset) : -1;
}
