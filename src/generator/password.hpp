#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

// A new password of `length` characters of `simvol`, each drawn independently and exactly
// uniformly from the operating system's secure random source. Throws std::system_error when
// that source fails: a partial or weaker password is never returned.
std::string password(std::size_t length);

// The same, written straight into UTF-16 text of out.size() characters, so that a caller whose
// strings are UTF-16 needs no converted copy. When the source fails, `out` is left blank.
void password(std::span<char16_t> out);

// Fills its whole buffer with uniformly random bytes, or throws.
using random_bytes = std::function<void(std::span<std::byte>)>;

// The same two, drawing from `fill`; lets tests see exactly what each random value turns into.
std::string password(std::size_t length, const random_bytes& fill);
void password(std::span<char16_t> out, const random_bytes& fill);
