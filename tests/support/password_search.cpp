#include "password_search.hpp"

#include "generator/alphabet.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Which byte values are alphabet characters: the first test at every place, so a table.
constexpr std::array<bool, 256> in_alphabet = [] {
    std::array<bool, 256> table{};
    for (const char c : simvol)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// A key for 16 characters (FNV-1a), computed alike from memory and from a masked password.
class fragment_key {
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

} // namespace

password_search::password_search(std::vector<std::u16string> masked)
    : masked_(std::move(masked)) {
    for (std::size_t k = 0; k < masked_.size(); ++k) {
        const std::u16string& word = masked_[k];
        for (std::size_t offset = 0; offset + fragment <= word.size(); ++offset) {
            fragment_key key;
            for (std::size_t i = 0; i < fragment; ++i)
                key.add(static_cast<char16_t>(word[offset + i] ^ mask));
            fragments_.push_back({key.key(), {k, offset}});
        }
    }
    std::sort(fragments_.begin(), fragments_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::vector<password_search::hit> password_search::find_in(std::span<const std::byte> memory,
                                                           std::uintptr_t base) const {
    std::vector<hit> hits;
    for (const unsigned width : {1u, 2u, 4u}) {
        const std::size_t span = fragment * width;
        if (memory.size() < span)
            continue;
        // Aligned to the width as the address is, not as the block happens to start.
        std::size_t start = (width - base % width) % width;
        for (std::size_t at = start; at + span <= memory.size(); at += width) {
            const std::byte* p = memory.data() + at;
            if (char_at(p, width) == 0 || char_at(p + width, width) == 0)
                continue;
            fragment_key key;
            std::size_t i = 0;
            for (; i < fragment; ++i) {
                const char16_t c = char_at(p + i * width, width);
                if (c == 0)
                    break;
                key.add(c);
            }
            if (i < fragment)
                continue;
            const auto first = std::lower_bound(
                fragments_.begin(), fragments_.end(), key.key(),
                [](const auto& entry, std::uint64_t k) { return entry.first < k; });
            for (auto it = first; it != fragments_.end() && it->first == key.key(); ++it) {
                const std::u16string& word = masked_[it->second.password];
                bool same = true;
                for (std::size_t j = 0; j < fragment && same; ++j)
                    same = char_at(p + j * width, width) ==
                           static_cast<char16_t>(word[it->second.offset + j] ^ mask);
                if (same) {
                    hits.push_back({it->second.password, width, base + at});
                    break;
                }
            }
        }
    }
    return hits;
}
