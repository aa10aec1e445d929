#include "password.hpp"

#include "alphabet.hpp"
#include "digit_packing.hpp"
#include "system_random.hpp"
#include "wipe/wipe.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

template <class Char>
constexpr std::array<Char, simvol.size()> alphabet_in = [] {
    std::array<Char, simvol.size()> symbols{};
    std::copy(simvol.begin(), simvol.end(), symbols.begin()); // ASCII: the same in every width
    return symbols;
}();

// Ten characters from a 64-bit word below 6·70^10, nine from most of the others: about 0.81
// random bytes a character.
template <class Char>
constexpr digit_packing<std::uint64_t, simvol.size(), Char> packing{alphabet_in<Char>};

// Words asked of the source in one call; a long password takes several calls, a short one
// asks for no more than it needs.
constexpr std::size_t words_per_read = 512;

constexpr std::size_t per_word = digit_packing<std::uint64_t, simvol.size(), char>::per_word;

// Words to ask for next with `left` characters to go: enough if each gives all ten, at most a
// buffer full.
constexpr std::size_t batch_size(std::size_t left) {
    return std::min(words_per_read, left == 0 ? 0 : (left - 1) / per_word + 1);
}

template <class Char>
void spell_password_or_throw(std::span<Char> out, const random_bytes& fill) {
    std::array<std::uint64_t, words_per_read> words;
    std::array<Char, per_word> tail; // the last words, when not all their characters fit
    // The first batch is the largest, so it is all that needs wiping.
    const wipe_on_exit wipe_words{std::span(words).first(batch_size(out.size()))};
    const wipe_on_exit wipe_tail{std::span(tail)};
    const std::size_t length = out.size();
    std::size_t filled = 0;
    while (filled < length) {
        // Words that give fewer than ten characters leave some to go, and go round again.
        const auto batch = std::span(words).first(batch_size(length - filled));
        fill(std::as_writable_bytes(batch));
        for (const std::uint64_t word : batch) {
            if (length - filled >= per_word) {
                filled += packing<Char>.spell(word, out.data() + filled);
            } else if (const unsigned count = packing<Char>.spell(word, tail.data())) {
                const std::size_t taken = std::min<std::size_t>(count, length - filled);
                std::copy_n(tail.begin(), taken, out.data() + filled);
                filled += taken;
            }
        }
    }
}

// A failing source leaves `out` blank rather than holding part of a password. The random words
// and any partly used last word are wiped either way.
template <class Char>
void spell_password(std::span<Char> out, const random_bytes& fill) {
    try {
        spell_password_or_throw(out, fill);
    } catch (...) {
        wipe(out);
        throw;
    }
}

} // namespace

std::string password(std::size_t length) {
    return password(length, system_random_bytes);
}

void password(std::span<char16_t> out) {
    password(out, system_random_bytes);
}

std::string password(std::size_t length, const random_bytes& fill) {
    std::string text(length, '\0');
    spell_password(std::span(text), fill);
    return text;
}

void password(std::span<char16_t> out, const random_bytes& fill) {
    spell_password(out, fill);
}
