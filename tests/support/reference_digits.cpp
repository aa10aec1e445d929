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
        digits[static_cast<char32_t>(std::stoul(line.substr(0, first), nullptr, 16))] =
            std::stoi(line.substr(first + 1, second - first - 1));
    }
    return digits;
}
