#include "free_watch.hpp"

#include <malloc.h>

#include <atomic>

extern "C" void __libc_free(void* block);

namespace {

std::atomic<freed_block_look> watcher{nullptr};

} // namespace

void watch_frees(freed_block_look look) {
    watcher.store(look);
}

// Only free: realloc moves a block by allocating, copying and freeing through the program's own
// functions, so whatever it lets go comes here too.
extern "C" void free(void* block) noexcept {
    if (const freed_block_look look = watcher.load(); look != nullptr && block != nullptr)
        look(block, malloc_usable_size(block));
    __libc_free(block);
}
