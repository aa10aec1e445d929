#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The process's own writable memory (heap, stacks, the data of every library), block by block,
// as it stands now: where a copy of anything the process made could be.
std::vector<std::span<const std::byte>> own_writable_memory();
