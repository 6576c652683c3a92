#pragma once
// The components of one type that are enabled on active objects of one world,
// kept up to date by the components themselves (OnEnable/OnDisable), so the
// render system reads them each frame instead of walking every object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

template <class T>
class EnabledList {
public:
    const std::vector<T*>& Items() const { return items_; }
    // Moves whenever an item joins or leaves; no two lists of a type, alive
    // or gone, share a version, so a reader that kept one knows the same
    // list with the same items in the same places.
    uint64_t version() const { return version_; }

    // Keeps the enabling order (ties between volumes and environments go to
    // the earliest), so removal shifts; these lists are short, except the
    // mesh renderers', which use the unordered pair below.
    void Add(T* t) {
        items_.push_back(t);
        version_ = ++changes_;
    }
    void Remove(T* t) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == t) {
                items_.erase(items_.begin() + static_cast<long>(i));
                version_ = ++changes_;
                return;
            }
    }
    // O(1): the last item takes the removed one's place; `index` is kept in the item.
    void AddIndexed(T* t, size_t& index) {
        index = items_.size();
        items_.push_back(t);
        version_ = ++changes_;
    }
    template <class IndexOf>
    void RemoveIndexed(size_t& index, IndexOf indexOf) {
        if (index >= items_.size()) return;
        T* last = items_.back();
        items_[index] = last;
        indexOf(*last) = index;
        items_.pop_back();
        index = static_cast<size_t>(-1);
        version_ = ++changes_;
    }

private:
    std::vector<T*> items_;
    static inline uint64_t changes_ = 0;
    uint64_t version_ = ++changes_;
};

} // namespace eng
