#include "engine/core/block_pool.h"

#include <array>
#include <atomic>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_POOL_BYPASS 1
#endif
#endif

namespace eng {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;

struct Lists {
    // Scenes are built on a worker thread at start and on the main thread
    // after; nothing builds on two at once, so the lock is never contended
    // and a flag does: a mutex was a third of what a block cost.
    std::atomic<bool> busy{false};
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t idle = 0;
};

// Never destroyed: objects of worlds that outlive static destruction (or a
// world kept in a static) still give their blocks back to it.
Lists& TheLists() {
    static Lists* lists = new Lists;
    return *lists;
}

class Hold {
public:
    explicit Hold(Lists& lists) : busy_(lists.busy) {
        while (busy_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Hold() { busy_.store(false, std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    std::atomic<bool>& busy_;
};

std::size_t ClassOf(std::size_t size) { return (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1; }

bool Pooled(std::size_t size) {
#ifdef ENG_POOL_BYPASS
    (void)size;
    return false;
#else
    return size > 0 && size <= BlockPool::kLargest;
#endif
}

} // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    Lists& lists = TheLists();
    {
        const Hold hold(lists);
        if (FreeBlock* block = lists.heads[cls]) {
            lists.heads[cls] = block->next;
            --lists.idle;
            return block;
        }
    }
    // Rounded up to its class, so the block can serve any size of the class.
    return ::operator new((cls + 1) * kGranule);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t cls = ClassOf(size);
    Lists& lists = TheLists();
    const Hold hold(lists);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[cls];
    lists.heads[cls] = freed;
    ++lists.idle;
}

bool BlockPool::Pooling() { return Pooled(1); }

std::size_t BlockPool::IdleBlocks() {
    Lists& lists = TheLists();
    const Hold hold(lists);
    return lists.idle;
}

} // namespace eng
