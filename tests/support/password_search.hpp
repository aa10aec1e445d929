#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Looks for passwords, or any 16 characters in a row of one, in raw memory: a process's own, or
// a core file's. The passwords are held masked (each character XOR `mask`, which takes it out of
// the alphabet), so that the search keeps no copy of them in memory for itself to find.
class password_search {
public:
    static constexpr char16_t mask = 0x5A5A;
    static constexpr std::size_t fragment = 16;

    // The masked passwords, by index; each at least `fragment` characters long.
    explicit password_search(std::vector<std::u16string> masked);

    struct hit {
        std::size_t password; // index into the list
        unsigned width;       // bytes a character: 1 (Latin-1, UTF-8), 2 (UTF-16) or 4 (UTF-32)
        std::uintptr_t at;    // where in memory the fragment starts
    };

    // Every place in `memory`, which starts at address `base`, where 16 characters of a password
    // stand in a row, in any of the three encodings (little-endian, aligned to their width).
    std::vector<hit> find_in(std::span<const std::byte> memory, std::uintptr_t base) const;

    std::size_t size() const { return masked_.size(); }

private:
    struct place {
        std::size_t password;
        std::size_t offset;
    };
    std::vector<std::u16string> masked_;
    std::vector<std::pair<std::uint64_t, place>> fragments_; // by key, sorted
};
