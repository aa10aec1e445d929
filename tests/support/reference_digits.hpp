#pragma once

#include <map>

// Code point -> value, read from the reference list of Unicode 16.0's General_Category Nd
// (tests/data); empty when the list cannot be read.
std::map<char32_t, int> reference_digits(const char* path = DECIMAL_DIGITS_FILE);
