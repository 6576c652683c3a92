#pragma once
// Storage for scene objects and components, and for the short lists each
// object keeps (PooledAllocator below). A level load frees a whole scene
// (thousands of objects and components of a few dozen sizes) and then makes
// one much like it; the general heap spent about a quarter of a load sorting
// and merging those blocks. Here a freed block waits on a list of its size
// class for the next one of that size, so a reload takes the blocks the last
// scene gave back.
//
// What it keeps is bounded by the most blocks of each size alive at once; it
// is never handed back to the heap. Blocks above kLargest bytes, over-aligned
// types, and every block in an address-sanitised build (so a use after free
// is still caught) go to the general heap.
#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_POOL_BYPASS 1
#endif
#endif

namespace eng {

namespace block_pool_detail {

struct FreeBlock {
    FreeBlock* next;
};

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargest = 1024;

struct Lists {
    // Scenes are built on a worker thread at start and on the main thread
    // after; nothing builds on two at once, so the lock is never contended
    // and a flag does: a mutex was a third of what a block cost.
    std::atomic<bool> busy{false};
    std::array<FreeBlock*, kLargest / kGranule> heads{};
};
// Constant-initialised and trivially destroyed: objects of a world that
// outlives static destruction still give their blocks back to it.
extern constinit Lists gLists;

class Hold {
public:
    Hold() {
        while (gLists.busy.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Hold() { gLists.busy.store(false, std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

} // namespace block_pool_detail

class BlockPool {
public:
    static constexpr std::size_t kGranule = block_pool_detail::kGranule;
    static constexpr std::size_t kLargest = block_pool_detail::kLargest;

    // Every object and component a load makes and frees comes through here.
    static void* Allocate(std::size_t size) {
        if (Pooled(size)) {
            const block_pool_detail::Hold hold;
            block_pool_detail::FreeBlock*& head = block_pool_detail::gLists.heads[ClassOf(size)];
            if (block_pool_detail::FreeBlock* block = head) {
                head = block->next;
                return block;
            }
        }
        return AllocateFresh(size);
    }
    static void Free(void* block, std::size_t size) noexcept {
        if (!block) return;
        if (!Pooled(size)) return FreeToHeap(block, size);
        const block_pool_detail::Hold hold;
        auto* freed = static_cast<block_pool_detail::FreeBlock*>(block);
        block_pool_detail::FreeBlock*& head = block_pool_detail::gLists.heads[ClassOf(size)];
        freed->next = head;
        head = freed;
    }
    // Blocks waiting on the lists, of every size (for tests and figures).
    static std::size_t IdleBlocks();
    // False in an address-sanitised build: every block comes from the heap.
    static constexpr bool Pooling() { return Pooled(1); }

private:
    static constexpr bool Pooled(std::size_t size) {
#ifdef ENG_POOL_BYPASS
        (void)size;
        return false;
#else
        return size > 0 && size <= kLargest;
#endif
    }
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static void* AllocateFresh(std::size_t size);
    static void FreeToHeap(void* block, std::size_t size) noexcept;
};

// For the short lists every object keeps (its components, its children):
// made, grown and freed with the object, a few dozen bytes each.
template <class T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= BlockPool::kGranule);
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { BlockPool::Free(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept { return true; }
};

// Class-scope allocation through the pool, for a base class whose derived
// types are made and deleted through it (the delete must be through a virtual
// destructor or of the exact type, so that the size handed back is the one
// allocated).
#define ENG_POOLED_ALLOCATION                                                                     \
    static void* operator new(std::size_t size) { return ::eng::BlockPool::Allocate(size); }      \
    static void operator delete(void* block, std::size_t size) noexcept {                         \
        ::eng::BlockPool::Free(block, size);                                                      \
    }                                                                                             \
    static void* operator new(std::size_t size, std::align_val_t align) {                         \
        return ::operator new(size, align);                                                       \
    }                                                                                             \
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {      \
        ::operator delete(block, align);                                                          \
    }

} // namespace eng
