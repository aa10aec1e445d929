// The C library's allocation functions, defined by the program for the whole process (the
// libraries included), so that every block is wiped before it is given back: the output field
// wipes its own copies of a password (window/password_field), but Qt and libdbus make more that
// the program never sees, such as the accessibility bridge's UTF-8 copy of each announced
// password. The set is complete (glibc's manual lists what a replacement defines), and every
// function ends in the next definition after the program's: the C library's allocator, or one
// preloaded in its place. The allocator's own checks run as they would without the wipe (see
// heap_layout).
#include "block_wipe.hpp"
#include "heap_layout.hpp"
#include "next_allocator.hpp"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void wipe_before_free(const next_allocator& next, void* block) {
    const heap_layout* heap = heap_layout::of(next);
    if (heap == nullptr || !heap->wipes() || heap->looks_freed(block))
        return;
    wipe_block(block, heap->usable_size(block));
}

// The size of a block of the next allocator's.
std::size_t usable_size(const next_allocator& next, void* block) {
    const heap_layout* heap = heap_layout::of(next);
    return heap != nullptr ? heap->usable_size(block) : next.malloc_usable_size(block);
}

void* page_aligned(std::size_t size, bool whole_pages) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (whole_pages) {
        if (size > SIZE_MAX - page) {
            errno = ENOMEM;
            return nullptr;
        }
        size = (size + page - 1) / page * page;
    }
    void* block = nullptr;
    const int error = posix_memalign(&block, page, size);
    if (error != 0) {
        errno = error;
        return nullptr;
    }
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    const next_allocator* next = next_allocator_functions();
    return next != nullptr ? next->malloc(size) : early_allocate(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    const next_allocator* next = next_allocator_functions();
    if (next != nullptr)
        return next->calloc(count, size);
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        return nullptr;
    return early_allocate(bytes); // the arena is static, so zeros already
}

void free(void* block) noexcept {
    if (block == nullptr || is_early_block(block))
        return;
    const next_allocator* next = next_allocator_functions();
    if (next == nullptr)
        return; // an early block's alone can come back then, and that is not one
    wipe_before_free(*next, block);
    next->free(block);
}

// A block that is moved is copied into a new one and the old one freed as above, wiped: the
// allocator's own realloc would leave the old place as it was, whether it copies or remaps. A
// block keeps its place while it has room for the size asked and would not waste half of it.
// Where the allocator cannot tell a block's size (tcmalloc answers 0 until its own start-up has
// run, which comes after other libraries' first allocations), its own realloc moves the block.
void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    std::size_t usable = 0;
    if (is_early_block(block)) {
        usable = early_block_size(block);
    } else {
        const next_allocator* next = next_allocator_functions();
        if (next == nullptr)
            return nullptr; // while the look-up runs, only early blocks exist
        usable = usable_size(*next, block);
        if (usable == 0)
            return next->realloc(block, size);
        if (size <= usable && size >= usable / 2)
            return block;
    }
    void* moved = malloc(size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, std::min(size, usable));
    free(block);
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

// The look-up of the next allocator asks for no aligned block: one asked for meanwhile fails.
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    const next_allocator* next = next_allocator_functions();
    return next != nullptr ? next->memalign(alignment, size) : nullptr;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    const next_allocator* next = next_allocator_functions();
    return next != nullptr ? next->aligned_alloc(alignment, size) : nullptr;
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    const next_allocator* next = next_allocator_functions();
    return next != nullptr ? next->posix_memalign(block, alignment, size) : ENOMEM;
}

// Not every allocator defines these two (jemalloc has no pvalloc): they are made of
// posix_memalign, so their blocks always come from the same allocator as the rest.
void* valloc(std::size_t size) noexcept {
    return page_aligned(size, false);
}

void* pvalloc(std::size_t size) noexcept {
    return page_aligned(size, true);
}

std::size_t malloc_usable_size(void* block) noexcept {
    if (block == nullptr)
        return 0;
    if (is_early_block(block))
        return early_block_size(block);
    const next_allocator* next = next_allocator_functions();
    return next != nullptr ? next->malloc_usable_size(block) : 0;
}

} // extern "C"
