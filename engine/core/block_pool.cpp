#include "engine/core/block_pool.h"

namespace eng {

namespace block_pool_detail {
constinit Lists gLists;
} // namespace block_pool_detail

using block_pool_detail::FreeBlock;
using block_pool_detail::gLists;
using block_pool_detail::Hold;

void* BlockPool::AllocateFresh(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    // Rounded up to its class, so the block can serve any size of the class.
    return ::operator new((ClassOf(size) + 1) * kGranule);
}

// The unsized delete: clang does not declare the sized global ones unless
// asked (-fsized-deallocation), and the heap needs no size to free a block.
void BlockPool::FreeToHeap(void* block, std::size_t) noexcept { ::operator delete(block); }

std::size_t BlockPool::IdleBlocks() {
    const Hold hold;
    std::size_t idle = 0;
    for (const FreeBlock* head : gLists.heads)
        for (const FreeBlock* b = head; b; b = b->next) ++idle;
    return idle;
}

} // namespace eng
