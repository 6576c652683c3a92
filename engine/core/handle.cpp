#include "engine/core/handle.h"

namespace eng {

SlotTable& SlotTable::Global() {
    static SlotTable table;
    return table;
}

SlotRef SlotTable::Insert(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].ptr = ptr;
    return SlotRef{index, slots_[index].generation};
}

void SlotTable::Remove(SlotRef ref) {
    if (ref.index == 0 || ref.index >= slots_.size()) return;
    Slot& s = slots_[ref.index];
    if (s.generation != ref.generation) return;
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(ref.index);
}

} // namespace eng
