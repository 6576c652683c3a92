#include "engine/core/handle.h"

#include <algorithm>

namespace eng {

namespace {
// Never reused, so a handle kept past its world cannot find a later world's
// table under the same number.
uint32_t NextTableId() {
    static uint32_t last = 0;
    if (++last == 0) ++last;
    return last;
}
} // namespace

SlotTable::SlotTable() : id_(NextTableId()) { live_.push_back(this); }

SlotTable::~SlotTable() { std::erase(live_, this); }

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
    return SlotRef{index, slots_[index].generation, id_};
}

void SlotTable::Remove(SlotRef ref) {
    if (ref.table != id_ || ref.index == 0 || ref.index >= slots_.size()) return;
    Slot& s = slots_[ref.index];
    if (s.generation != ref.generation) return;
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(ref.index);
}

} // namespace eng
