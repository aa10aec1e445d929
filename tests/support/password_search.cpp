#include "password_search.hpp"

#include "generator/alphabet.hpp"

#include <algorithm>
#include <array>

namespace {

// Which byte values are alphabet characters: the first test at every place, so a table.
constexpr std::array<bool, 256> in_alphabet = [] {
    std::array<bool, 256> table{};
    for (const char c : simvol)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// A key for a piece (FNV-1a), computed alike from memory and from a masked password.
class piece_key {
public:
    void add(char16_t c) { key_ = (key_ ^ c) * 0x100000001b3ULL; }
    std::uint64_t key() const { return key_; }

private:
    std::uint64_t key_ = 0xcbf29ce484222325ULL;
};

// The character of `width` bytes at `p`, or 0 when it is not an alphabet character.
char16_t char_at(const std::byte* p, unsigned width) {
    const auto low = static_cast<unsigned char>(p[0]);
    if (!in_alphabet[low])
        return 0;
    for (unsigned b = 1; b < width; ++b)
        if (p[b] != std::byte{0})
            return 0;
    return low;
}

// The unmasked character `i` of a piece, read forwards or backwards.
char16_t piece_char(const std::u16string& word, std::size_t offset, std::size_t i, bool backwards) {
    const std::size_t at = backwards ? offset + password_search::piece - 1 - i : offset + i;
    return static_cast<char16_t>(word[at] ^ password_search::mask);
}

} // namespace

password_search::password_search(std::vector<std::u16string> masked)
    : masked_(std::move(masked)) {
    for (std::size_t k = 0; k < masked_.size(); ++k) {
        const std::u16string& word = masked_[k];
        for (std::size_t offset = 0; offset + piece <= word.size(); ++offset)
            for (const bool backwards : {false, true}) {
                piece_key key;
                for (std::size_t i = 0; i < piece; ++i)
                    key.add(piece_char(word, offset, i, backwards));
                (backwards ? backwards_ : forwards_).push_back({key.key(), {k, offset}});
            }
    }
    for (auto* pieces : {&forwards_, &backwards_})
        std::sort(pieces->begin(), pieces->end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::vector<password_search::hit> password_search::find_in(std::span<const std::byte> memory,
                                                           std::uintptr_t base) const {
    std::vector<hit> hits;
    for (const layout& as : layouts) {
        const auto& pieces = as.backwards ? backwards_ : forwards_;
        const std::size_t span = (piece - 1) * as.stride + as.width;
        // Aligned to the width as the address is, not as the block happens to start.
        const std::size_t start = (as.width - base % as.width) % as.width;
        for (std::size_t at = start; at + span <= memory.size(); at += as.width) {
            const std::byte* p = memory.data() + at;
            if (char_at(p, as.width) == 0 || char_at(p + as.stride, as.width) == 0)
                continue;
            piece_key key;
            std::size_t i = 0;
            for (; i < piece; ++i) {
                const char16_t c = char_at(p + i * as.stride, as.width);
                if (c == 0)
                    break;
                key.add(c);
            }
            if (i < piece)
                continue;
            const auto first = std::lower_bound(
                pieces.begin(), pieces.end(), key.key(),
                [](const auto& entry, std::uint64_t k) { return entry.first < k; });
            for (auto it = first; it != pieces.end() && it->first == key.key(); ++it) {
                const place& where = it->second;
                bool same = true;
                for (std::size_t j = 0; j < piece && same; ++j)
                    same = char_at(p + j * as.stride, as.width) ==
                           piece_char(masked_[where.password], where.offset, j, as.backwards);
                if (same) {
                    hits.push_back({where.password, as, base + at});
                    break;
                }
            }
        }
    }
    return hits;
}
