#include "block_wipe.hpp"

#include <string.h>
#include <sys/auxv.h>
#include <sys/mman.h>

#include <cstdint>

namespace {

// Below this a memset costs less than the system call and the page faults of the block's reuse.
constexpr std::size_t large_block = 256 * 1024;

// Gives the whole pages back; false where the system did not, or where what they read
// afterwards is not zeros (memory shared with another process, which keeps its copy).
bool give_back(unsigned char* pages, std::size_t size) {
    volatile unsigned char* const first = pages;
    *first = 1;
    return madvise(pages, size, MADV_DONTNEED) == 0 && *first == 0;
}

} // namespace

void wipe_block(void* block, std::size_t size) {
    auto* begin = static_cast<unsigned char*>(block);
    if (size < large_block) {
        explicit_bzero(begin, size);
        return;
    }
    static const std::uintptr_t page = getauxval(AT_PAGESZ);
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first_page = (address + page - 1) & ~(page - 1);
    const std::uintptr_t end_of_pages = (address + size) & ~(page - 1);
    auto* pages = begin + (first_page - address);
    const std::size_t pages_size = end_of_pages - first_page;
    explicit_bzero(begin, first_page - address); // the part pages, which the block shares
    explicit_bzero(pages + pages_size, address + size - end_of_pages);
    if (!give_back(pages, pages_size))
        explicit_bzero(pages, pages_size);
}
