#include "heap_layout.hpp"

#include "reentrant_once.hpp"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <sys/auxv.h>
#include <sys/mman.h>

#include <cstring>

namespace {

constexpr std::size_t word = sizeof(std::uintptr_t);

std::uintptr_t word_at(const void* block, std::size_t index) {
    std::uintptr_t value = 0;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + index * word, word);
    return value;
}

// glibc's chunk header: the size, whose low bits are flags; IS_MMAPPED is the second.
constexpr std::uintptr_t flag_bits = 7;
constexpr std::uintptr_t mapped_apart = 2;

// Whether the page at `address` is mapped.
bool mapped(std::uintptr_t address) {
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(address), 1, &resident) == 0;
}

std::size_t glibc_usable_size(const void* block) {
    const std::uintptr_t header = word_at(static_cast<const unsigned char*>(block) - word, 0);
    const std::uintptr_t chunk = header & ~flag_bits;
    // A mapped chunk has its own header and size fields.
    if ((header & mapped_apart) != 0)
        return chunk - 2 * word;
    // A heap chunk's last word is the next chunk's first, which is the block's while it is in
    // use. The top of the heap has no next chunk: a block freed twice and merged into it would
    // end a word past the heap, on a page of its own that is not there.
    const std::uintptr_t last_word = reinterpret_cast<std::uintptr_t>(block) + chunk - 2 * word;
    static const std::uintptr_t page = getauxval(AT_PAGESZ);
    if (last_word % page == 0 && !mapped(last_word))
        return chunk - 2 * word;
    return chunk - word;
}

// Whether `function` is defined in the C library itself, as gnu_get_libc_version is.
bool in_c_library(void* function) {
    Dl_info of_function{};
    Dl_info of_c_library{};
    return dladdr(function, &of_function) != 0 &&
           dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &of_c_library) != 0 &&
           of_function.dli_fbase == of_c_library.dli_fbase;
}

heap_layout layout;
reentrant_once learnt;

} // namespace

const heap_layout* heap_layout::of(const next_allocator& allocator) {
    return learnt.run([&allocator] { layout.learn(allocator); }) ? &layout : nullptr;
}

void heap_layout::learn(const next_allocator& allocator) {
    allocator_ = &allocator;

    // The sizes, for glibc's own allocator alone (another may have nothing readable before a
    // block): read from the header, they must be the allocator's own for blocks of the heap's
    // sizes and for one mapped apart. The last is larger than glibc's largest threshold for
    // mapping blocks apart (32 MiB), so freeing it changes none of glibc's thresholds; it is
    // never touched, so it costs no memory.
    glibc_sizes_ = in_c_library(reinterpret_cast<void*>(allocator.malloc)) &&
                   in_c_library(reinterpret_cast<void*>(allocator.malloc_usable_size));
    constexpr std::size_t probe_sizes[] = {24, 200, 3000, 40000, (std::size_t{32} << 20) + 1};
    for (const std::size_t size : probe_sizes) {
        if (!glibc_sizes_)
            break;
        void* block = allocator.malloc(size);
        if (block == nullptr) {
            glibc_sizes_ = false;
            break;
        }
        glibc_sizes_ = glibc_usable_size(block) == allocator.malloc_usable_size(block);
        allocator.free(block);
    }

    // The second word: what free writes there, if anything.
    constexpr std::uintptr_t pattern = 0x5a5a5a5a5a5a5a5a;
    constexpr std::size_t size = 5 * word;
    auto* block = static_cast<unsigned char*>(allocator.malloc(size));
    if (block == nullptr)
        return; // nothing learnt: nothing is wiped
    for (std::size_t i = 0; i < size / word; ++i)
        std::memcpy(block + i * word, &pattern, word);
    allocator.free(block);
    const std::uintptr_t written = word_at(block, 1); // read from a block just freed: a probe
    if (written == pattern) {
        second_word_ = second_word::untouched;
        return;
    }
    // A key: the same block handed out again has it cleared, and freed again has it back.
    auto* again = static_cast<unsigned char*>(allocator.malloc(size));
    if (again == nullptr)
        return;
    const bool cleared = again == block && word_at(again, 1) != written;
    allocator.free(again);
    if (written != 0 && cleared && word_at(again, 1) == written) {
        second_word_ = second_word::cache_key;
        key_ = written;
    }
}

bool heap_layout::looks_freed(const void* block) const {
    return second_word_ == second_word::cache_key && word_at(block, 1) == key_;
}

std::size_t heap_layout::usable_size(void* block) const {
    return glibc_sizes_ ? glibc_usable_size(block) : allocator_->malloc_usable_size(block);
}
