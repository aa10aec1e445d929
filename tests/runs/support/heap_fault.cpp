// Preloaded into a program, makes one heap fault as the program starts, the one HEAP_FAULT
// names, and ends the program with status 0 if the allocator let it pass (for the off-by-one and
// the forged size, with 1 if the fault reached a live neighbour). For other_allocators, which
// compares what the allocator says of each in the real program and in a program of glibc alone.
//   double-free-cache  a 48-byte block freed twice (the per-thread cache)
//   double-free-list   a 2000-byte block freed twice, a block kept after it (the free lists)
//   double-free-top    the same with nothing after it (merged into the top of the heap)
//   interior-free      a pointer into a block freed
//   static-free        a static object freed
//   interior-realloc   a pointer into a block reallocated
//   overflow-size      a write past a block over the next one's size, then that one freed
//   forged-size        a block's own size forged larger (0x101) and the block freed: its live
//                      neighbour must keep its 88 bytes
//   off-by-one         one byte written past a block, which is then freed
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

char static_block[64];

// Through a volatile copy: the compiler, which knows these functions, would otherwise refuse.
template <class T>
T* hidden(T* pointer) {
    T* volatile copy = pointer;
    return copy;
}

void double_free(std::size_t size, bool keep_one_after) {
    auto* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 'x', size);
    void* after = keep_one_after ? std::malloc(size) : nullptr;
    char* again = hidden(block);
    std::free(block);
    std::free(again);
    std::free(after);
}

int forged_size() {
    auto* block = static_cast<unsigned char*>(std::malloc(24));
    auto* neighbour = static_cast<unsigned char*>(std::malloc(88));
    std::memset(neighbour, 'n', 88);
    const std::size_t forged = 0x101;
    std::memcpy(hidden(block) - sizeof forged, &forged, sizeof forged);
    std::free(block);
    for (int i = 0; i < 88; ++i)
        if (neighbour[i] != 'n')
            return 1;
    return 0;
}

__attribute__((constructor)) void make_the_fault() {
    const char* fault = std::getenv("HEAP_FAULT");
    if (fault == nullptr)
        return;
    const auto is = [fault](const char* name) { return std::strcmp(fault, name) == 0; };
    int status = 0;
    if (is("double-free-cache")) {
        double_free(48, true);
    } else if (is("double-free-list")) {
        double_free(2000, true);
    } else if (is("double-free-top")) {
        double_free(2000, false);
    } else if (is("interior-free")) {
        std::free(hidden(static_cast<char*>(std::malloc(64)) + 16));
    } else if (is("static-free")) {
        std::free(hidden(static_block));
    } else if (is("interior-realloc")) {
        status = std::realloc(hidden(static_cast<char*>(std::malloc(64)) + 16), 200) ? 0 : 1;
    } else if (is("overflow-size")) {
        auto* block = static_cast<char*>(std::malloc(24));
        auto* next = static_cast<char*>(std::malloc(24));
        std::memset(hidden(block), 'x', 24 + 8); // the next block's size field too
        std::free(next);
    } else if (is("forged-size")) {
        status = forged_size();
    } else if (is("off-by-one")) {
        auto* block = static_cast<char*>(std::malloc(24));
        hidden(block)[24] = 'x';
        std::free(block);
    } else {
        status = 2; // no such fault
    }
    _exit(status);
}

} // namespace
