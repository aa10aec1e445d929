#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Looks for passwords, or any `piece` characters in a row of one, in raw memory: a process's own,
// or a core file's. The passwords are held masked (each character XOR `mask`, which takes it out
// of the alphabet), so that the search keeps no copy of them in memory for itself to find.
class password_search {
public:
    static constexpr char16_t mask = 0x5A5A;
    static constexpr std::size_t piece = 8;

    // The masked passwords, by index; one shorter than `piece` is not looked for.
    explicit password_search(std::vector<std::u16string> masked);

    // How a text's characters may lie in memory: `width` bytes each (1: ASCII, which is also its
    // UTF-8; 2: UTF-16; 4: UTF-32), one every `stride` bytes, in the text's order or backwards.
    // A stride wider than the width is a list of records of one character each, as a line edit's
    // undo history keeps them (16 bytes a record in Qt 6), forwards for what was typed and
    // backwards for what was removed.
    struct layout {
        unsigned width;
        unsigned stride;
        bool backwards;
    };
    static constexpr layout layouts[] = {
        {1, 1, false}, {2, 2, false}, {4, 4, false}, {2, 16, false}, {2, 16, true}};

    struct hit {
        std::size_t password; // index into the list
        layout as;
        std::uintptr_t at; // where in memory the piece starts
    };

    // Every place in `memory`, which starts at address `base`, where a piece of a password
    // stands in one of the layouts (little-endian, aligned to the width).
    std::vector<hit> find_in(std::span<const std::byte> memory, std::uintptr_t base) const;

    std::size_t size() const { return masked_.size(); }

private:
    struct place {
        std::size_t password;
        std::size_t offset;
    };
    std::vector<std::u16string> masked_;
    // By key, sorted: the pieces as they read forwards, and as they read backwards.
    std::vector<std::pair<std::uint64_t, place>> forwards_, backwards_;
};
