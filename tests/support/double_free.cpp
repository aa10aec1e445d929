// Preloaded into a program, frees one block twice as the program starts, of the size
// DOUBLE_FREE_SIZE (48 unless set), where DOUBLE_FREE_WHERE says: "cache" or "list", with a
// block of the same size kept after it, or "top", with nothing after it, so that glibc merges it
// into the top of the heap. For other_allocators, which expects glibc to stop the program.
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((constructor)) void free_a_block_twice() {
    const char* size_text = std::getenv("DOUBLE_FREE_SIZE");
    const char* where = std::getenv("DOUBLE_FREE_WHERE");
    const std::size_t size = size_text != nullptr ? std::strtoul(size_text, nullptr, 10) : 48;
    const bool at_top = where != nullptr && std::strcmp(where, "top") == 0;
    auto* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 'x', size);
    void* after = at_top ? nullptr : std::malloc(size);
    // Through a volatile copy: the compiler, which knows free, would otherwise refuse the second.
    void* volatile again = block;
    std::free(block);
    std::free(again);
    std::free(after);
}

} // namespace
