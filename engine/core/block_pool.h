#pragma once
// Storage for scene objects and components. A level load frees a whole scene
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
#include <cstddef>
#include <new>

namespace eng {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    // Blocks waiting on the lists, of every size (for tests and figures).
    static std::size_t IdleBlocks();
    // False in an address-sanitised build: every block comes from the heap.
    static bool Pooling();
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
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept { \
        ::operator delete(block, size, align);                                                    \
    }

} // namespace eng
