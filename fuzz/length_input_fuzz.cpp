// libFuzzer target for reading the typed length. Each input becomes UTF-16 text in one of three
// ways, picked by its first byte: raw UTF-16 code units (lone surrogates included), a sequence of
// arbitrary code points, or mostly decimal digits of random scripts, so that the number itself,
// and not only the digit test, is explored. The result is checked against an oracle built from
// the reference list of Unicode decimal digits, independently of the program's own table.
#include "length_input/length_input.hpp"
#include "reference_digits.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

const std::map<char32_t, int>& digits() {
    static const std::map<char32_t, int> reference = reference_digits();
    return reference;
}

// The zero of every run of ten, to build digit-heavy texts from.
const std::vector<char32_t>& zeros() {
    static const std::vector<char32_t> runs = [] {
        std::vector<char32_t> found;
        for (const auto& [code_point, value] : digits())
            if (value == 0)
                found.push_back(code_point);
        return found;
    }();
    return runs;
}

void append(std::u16string& text, char32_t code_point) {
    if (code_point >= 0x10000) {
        code_point -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (code_point >> 10));
        text += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    } else {
        text += static_cast<char16_t>(code_point); // a surrogate here stays a lone unit
    }
}

std::u16string make_text(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size == 0)
        return text;
    const unsigned mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else if (mode == 1) {
        for (std::size_t i = 0; i + 2 < size; i += 3)
            append(text, static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16) %
                             0x110000);
    } else {
        // Two bytes a character: a run and a digit, or now and then any BMP character.
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            if (data[i] == 0xFF)
                append(text, static_cast<char32_t>(data[i + 1] * 257u));
            else
                append(text, zeros()[data[i] % zeros().size()] + data[i + 1] % 10);
        }
    }
    return text;
}

// What read_length must answer, from the reference list alone.
std::variant<std::size_t, length_refusal> expected(const std::u16string& text) {
    if (text.empty())
        return length_refusal::not_whole_number;
    std::size_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code_point = text[i];
        if (code_point >= 0xD800 && code_point <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        const auto digit = digits().find(code_point);
        if (digit == digits().end())
            return length_refusal::not_whole_number;
        if (value <= max_length)
            value = value * 10 + static_cast<std::size_t>(digit->second);
    }
    if (value == 0)
        return length_refusal::zero;
    if (value > max_length)
        return length_refusal::too_large;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (digits().size() != 760) {
        std::fprintf(stderr, "length_input_fuzz: the reference digit list was not read whole\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = make_text(data, size);
    if (read_length(text) != expected(text)) {
        std::fprintf(stderr, "length_input_fuzz: read_length disagrees with the reference\n");
        std::abort();
    }
    return 0;
}
