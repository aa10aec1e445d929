#pragma once

#include <map>
#include <string>

// Code point -> value, read from the reference list of one Unicode version's General_Category Nd
// (tests/length_input/data); empty when the list cannot be read.
std::map<char32_t, int> reference_digits(const char* path = DECIMAL_DIGITS_FILE);

// The Unicode version the reference list names in its first line, such as "16.0.0"; empty when
// the list cannot be read or names none.
std::string reference_digits_version(const char* path = DECIMAL_DIGITS_FILE);
