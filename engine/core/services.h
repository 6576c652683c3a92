#pragma once
// Services a world offers its behaviours (preference store, sound, links,
// haptics, analytics sinks, the interface system, physics...), looked up by
// type. The app (or a test) installs the real or the recording backends; a
// behaviour asks once, when it starts, and skips its step when one is missing.
#include <typeinfo>
#include <vector>

namespace eng {

class Services {
public:
    template <class T>
    void Set(T* service) {
        const std::type_info& type = typeid(T);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (*it->type != type) continue;
            if (service) it->service = service;
            else entries_.erase(it);
            return;
        }
        if (service) entries_.push_back({&type, service});
    }
    // Asked thousands of times a level load (every renderer that comes or
    // goes asks for its lists): a short list compared by address answers
    // without hashing the type's name, which a map keyed by type did.
    template <class T>
    T* Get() const {
        const std::type_info& type = typeid(T);
        for (const Entry& e : entries_)
            if (e.type == &type) return static_cast<T*>(e.service);
        // One type may have more than one type_info (one per shared library).
        for (const Entry& e : entries_)
            if (*e.type == type) return static_cast<T*>(e.service);
        return nullptr;
    }

private:
    struct Entry {
        const std::type_info* type;
        void* service;
    };
    std::vector<Entry> entries_;
};

} // namespace eng
