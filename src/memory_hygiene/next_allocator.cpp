/*
 * Finds the next allocator's functions once, through dlsym, and serves requests made during that
 * look-up from a static arena. A call from inside the look-up gets nullptr and must turn to
 * early_allocate, while other threads wait for the finished table. Arena blocks are told apart
 * later by address alone.
 */
#include "next_allocator.hpp"

#include "missing_function.hpp"
#include "reentrant_once.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

next_allocator functions;
reentrant_once looked_up;

template <class function>
void look_up(function& slot, const char* name) {
    // RTLD_NEXT skips the program's own definition, which would otherwise end up calling itself.
    slot = reinterpret_cast<function>(dlsym(RTLD_NEXT, name));
    if (slot == nullptr)
        stop_for_missing("the allocator after the program's", name);
}

void look_up_all() {
    look_up(functions.malloc, "malloc");
    look_up(functions.calloc, "calloc");
    look_up(functions.free, "free");
    look_up(functions.realloc, "realloc");
    look_up(functions.memalign, "memalign");
    look_up(functions.aligned_alloc, "aligned_alloc");
    look_up(functions.posix_memalign, "posix_memalign");
    look_up(functions.malloc_usable_size, "malloc_usable_size");
}

// The early arena: enough for the error texts the dynamic linker may allocate during a look-up.
// Each block is preceded by its size; nothing in it is ever given back.
constexpr std::size_t early_alignment = 16;
alignas(early_alignment) unsigned char early_arena[16 * 1024];
std::atomic<std::size_t> early_used{0};

} // namespace

const next_allocator* next_allocator_functions() {
    return looked_up.run(look_up_all) ? &functions : nullptr;
}

void* early_allocate(std::size_t size) {
    // Header and size, rounded up to 16: a request for 24 bytes takes 48.
    const std::size_t rounded =
        (size + 2 * early_alignment - 1) / early_alignment * early_alignment;
    // One atomic step reserves the range, so threads cannot be given overlapping blocks.
    const std::size_t start = early_used.fetch_add(rounded, std::memory_order_relaxed);
    // A sum that wrapped comes out below size; the second test keeps the subtraction after it from
    // wrapping.
    if (rounded < size || rounded > sizeof early_arena || start > sizeof early_arena - rounded)
        return nullptr;
    unsigned char* header = early_arena + start;
    std::memcpy(header, &size, sizeof size);
    return header + early_alignment;
}

bool is_early_block(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto arena = reinterpret_cast<std::uintptr_t>(early_arena);
    return address >= arena && address < arena + sizeof early_arena;
}

std::size_t early_block_size(const void* block) {
    std::size_t size = 0;
    // Needs the exact pointer early_allocate returned, not one further inside the block.
    std::memcpy(&size, static_cast<const unsigned char*>(block) - early_alignment, sizeof size);
    return size;
}
