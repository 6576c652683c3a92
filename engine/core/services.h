#pragma once
// Services a world offers its behaviours (preference store, sound, links,
// haptics, analytics sinks, the interface system, physics...), looked up by
// type. The app (or a test) installs the real or the recording backends; a
// behaviour asks once, when it starts, and skips its step when one is missing.
#include <typeindex>
#include <unordered_map>

namespace eng {

class Services {
public:
    template <class T>
    void Set(T* service) {
        if (service) map_[std::type_index(typeid(T))] = service;
        else map_.erase(std::type_index(typeid(T)));
    }
    template <class T>
    T* Get() const {
        auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> map_;
};

} // namespace eng
