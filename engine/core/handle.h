#pragma once
// Generation-checked handles. Objects and components register a slot when they
// are created and release it when they are destroyed; a handle to a released
// slot reads as empty, so "still exists" is a plain check.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Component;

struct SlotRef {
    uint32_t index = 0; // 0 is never a live slot
    uint32_t generation = 0;
    uint32_t table = 0; // the SlotTable (one per world) the slot belongs to; 0 is none
    bool operator==(const SlotRef&) const = default;
};

// The slots of one world. A world's handles resolve through its own table, so
// a world that goes takes its slots with it (every handle into it reads as
// empty) and two worlds never share a slot. Tables are found by number: only
// a few are alive at once (one per world), so the search is a short walk.
class SlotTable {
public:
    SlotTable();
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    SlotRef Insert(void* ptr);
    void Remove(SlotRef ref);
    void* Get(SlotRef ref) const {
        if (ref.table != id_ || ref.index == 0 || ref.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[ref.index];
        return s.generation == ref.generation ? s.ptr : nullptr;
    }
    uint32_t id() const { return id_; }

    // What ref names, in whichever table is its own; null once it is gone.
    static void* Resolve(SlotRef ref) {
        if (ref.index == 0) return nullptr;
        for (const SlotTable* t : live_)
            if (t->id_ == ref.table) return t->Get(ref);
        return nullptr;
    }

private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
    };
    uint32_t id_;
    std::vector<Slot> slots_{Slot{}};
    std::vector<uint32_t> free_;
    static inline std::vector<const SlotTable*> live_;
};

// Handle<Object> or Handle<SomeComponent>. Get() returns nullptr once the target
// has been destroyed (at the end of the frame Destroy was called in).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) { if (target) ref_ = target->Slot(); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : ref_(other.Ref()) {}

    T* Get() const {
        void* p = SlotTable::Resolve(ref_);
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(p));
        } else {
            return static_cast<T*>(static_cast<Object*>(p));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return ref_ == o.ref_; }
    SlotRef Ref() const { return ref_; }
    static Handle FromRef(SlotRef r) { Handle h; h.ref_ = r; return h; }

private:
    SlotRef ref_{};
};

} // namespace eng
