#pragma once

#include <cstddef>
#include <span>

// Fills `buffer` from the operating system's cryptographically secure random source. Throws
// std::system_error when the source fails; the buffer's contents are then not to be used.
void system_random_bytes(std::span<std::byte> buffer);
