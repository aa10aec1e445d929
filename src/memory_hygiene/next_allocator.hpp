#pragma once

#include <cstddef>

// The allocator that the program's own allocation functions stand in front of: for each
// function, the next definition after the program's, which is a preloaded allocator's where one
// is preloaded (jemalloc, tcmalloc, glibc's debugging allocator) and otherwise the C library's.
struct next_allocator {
    void* (*malloc)(std::size_t size);
    void* (*calloc)(std::size_t count, std::size_t size);
    void (*free)(void* block);
    void* (*realloc)(void* block, std::size_t size);
    void* (*memalign)(std::size_t alignment, std::size_t size);
    void* (*aligned_alloc)(std::size_t alignment, std::size_t size);
    int (*posix_memalign)(void** block, std::size_t alignment, std::size_t size);
    std::size_t (*malloc_usable_size)(void* block);
};

// The next allocator's functions, looked up on the first call. The look-up may itself allocate:
// a call made from inside it gets nullptr, and is served by early_allocate instead.
const next_allocator* next_allocator_functions();

// A block of a small static arena, for the few allocations made while the next allocator is
// being looked up; nullptr once the arena is used up.
void* early_allocate(std::size_t size);

// Whether `block` lies in that arena: such a block is never given to the next allocator.
bool is_early_block(const void* block);

// The size an early block was asked for.
std::size_t early_block_size(const void* block);
