// Every block the program gives back to the C library's allocator is wiped first (glibc; not
// under AddressSanitizer, which has an allocator of its own). The output field wipes its own
// copies of a password (window/password_field), but Qt and libdbus make more that the program
// never sees: the accessibility bridge's announcement of each new password is converted to
// UTF-8 and copied into a D-Bus message, and both are freed later as they were. These
// definitions replace free and realloc for the whole process, the libraries included. Linked
// into the program, and into the soak and the press benchmark, which measure it (not into
// password_memory_test, which has a free and realloc of its own).
#include <malloc.h>
#include <string.h>

#include <cstddef>

extern "C" void __libc_free(void* block);
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void free(void* block) noexcept {
    if (block == nullptr)
        return;
    explicit_bzero(block, malloc_usable_size(block));
    __libc_free(block);
}

// The C library's own realloc moves a block without wiping the place it left. Below 1 MiB (every
// text and message a password passes through), a block that is large enough stays as it is, and
// a larger one is a new block, the old one copied and freed as above. Larger blocks, which glibc
// maps apart from the heap and moves by remapping, are left to it: copying them on every growth
// (the text layout's, for a long password) would cost a press more than all the rest.
extern "C" void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return __libc_malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::size_t usable = malloc_usable_size(block);
    if (usable >= std::size_t{1} << 20)
        return __libc_realloc(block, size);
    if (size <= usable)
        return block;
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, block, usable);
    free(block);
    return moved;
}
