/*
 * Parses a text list with fields split by semicolons: one function maps its data lines, the other
 * takes the version from the first line.
 */
#include "reference_digits.hpp"

#include <fstream>
#include <string>

std::map<char32_t, int> reference_digits(const char* path) {
    std::ifstream in(path);
    std::map<char32_t, int> digits;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto first = line.find(';');
        const auto second = line.find(';', first + 1);
        // A line starting "0665;5;" stores 5 under U+0665; a repeated code point keeps the last
        // value, and a field without a number throws.
        digits[static_cast<char32_t>(std::stoul(line.substr(0, first), nullptr, 16))] =
            std::stoi(line.substr(first + 1, second - first - 1));
    }
    return digits;
}

std::string reference_digits_version(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // "# Decimal digits of Unicode 16.0.0: ..."
    const std::string before = "# Decimal digits of Unicode ";
    // Searching backwards from position 0 can match only there, so this tests the prefix.
    if (line.rfind(before, 0) != 0)
        return {};
    const auto end = line.find(':', before.size());
    return end == std::string::npos ? std::string{}
                                    : line.substr(before.size(), end - before.size());
}
