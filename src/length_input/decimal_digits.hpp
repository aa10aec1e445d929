#pragma once

// The value 0 to 9 of `code_point` when Unicode (of the version the table names, unicode_version)
// counts it as a decimal digit (General_Category Nd) in any script; -1 for every other code point.
int decimal_digit_value(char32_t code_point);
