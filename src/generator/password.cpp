#include "password.hpp"

#include "alphabet.hpp"
#include "digit_packing.hpp"
#include "system_random.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Ten characters from every accepted 64-bit word: about 0.87 random bytes a character.
using packing = digit_packing<std::uint64_t, simvol.size()>;

// Words asked of the source in one call; a long password takes several calls, a short one
// asks for no more than it needs.
constexpr std::size_t words_per_read = 512;

} // namespace

std::string password(std::size_t length) {
    return password(length, system_random_bytes);
}

std::string password(std::size_t length, const random_bytes& fill) {
    std::string text(length, '\0');
    std::array<std::uint64_t, words_per_read> words;
    std::size_t filled = 0;
    while (filled < length) {
        // Enough words for what is left if none is rejected; rejections go round again.
        const std::size_t left = length - filled;
        const auto batch =
            std::span(words).first(std::min(words.size(), (left - 1) / packing::per_word + 1));
        fill(std::as_writable_bytes(batch));
        for (const std::uint64_t word : batch) {
            const auto count =
                static_cast<unsigned>(std::min<std::size_t>(packing::per_word, length - filled));
            packing::spell(word, count, [&](unsigned index) { text[filled++] = simvol[index]; });
        }
    }
    return text;
}
