#pragma once
// The components of one type that are enabled on active objects, in the
// order they were enabled, kept up to date by the components themselves
// (OnEnable/OnDisable). The render system reads it each frame instead of
// walking every object of the scene. Holds the components of every world;
// readers skip those of other worlds.
#include <cstddef>
#include <vector>

namespace eng {

template <class T>
class EnabledList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    // Keeps the enabling order (ties between volumes and environments go to
    // the earliest), so removal shifts; these lists are short, except the
    // mesh renderers', which use the unordered pair below.
    static void Add(T* t) { Items().push_back(t); }
    static void Remove(T* t) {
        auto& v = Items();
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == t) {
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
    }
    // O(1): the last item takes the removed one's place; `index` is kept in the item.
    static void AddIndexed(T* t, size_t& index) {
        index = Items().size();
        Items().push_back(t);
    }
    template <class IndexOf>
    static void RemoveIndexed(size_t& index, IndexOf indexOf) {
        auto& v = Items();
        if (index >= v.size()) return;
        T* last = v.back();
        v[index] = last;
        indexOf(*last) = index;
        v.pop_back();
        index = static_cast<size_t>(-1);
    }
};

} // namespace eng
