// Every block the program gives back to the C library's allocator is wiped first (glibc; not
// under AddressSanitizer, which has an allocator of its own). The output field wipes its own
// copies of a password (window/password_field), but Qt and libdbus make more that the program
// never sees: the accessibility bridge's announcement of each new password is converted to
// UTF-8 and copied into a D-Bus message, and both are freed later as they were. These
// definitions replace free and realloc for the whole process, the libraries included. Linked
// into the program alone.
#include <malloc.h>
#include <string.h>

#include <cstddef>

extern "C" void __libc_free(void* block);
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void free(void* block) noexcept {
    if (block == nullptr)
        return;
    explicit_bzero(block, malloc_usable_size(block));
    __libc_free(block);
}

// The C library's own realloc would move a block without wiping the place it left, or leave what
// a shrink cut off: a block that is large enough stays as it is, and a larger one is a new block,
// the old one copied and freed as above.
extern "C" void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return __libc_malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::size_t usable = malloc_usable_size(block);
    if (size <= usable)
        return block;
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, block, usable);
    free(block);
    return moved;
}
