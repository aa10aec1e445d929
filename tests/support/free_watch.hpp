#pragma once

#include <cstddef>

// Looks into every block given back to the C library's allocator, just before the C library
// takes it: what the allocator is left holding. Built as a shared library, which the program's
// own allocation functions find as the allocator after theirs; `look` gets each block and its
// usable size, and null stops the looking.
using freed_block_look = void (*)(const void* block, std::size_t size);
void watch_frees(freed_block_look look);
