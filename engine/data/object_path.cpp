#include "engine/data/object_path.h"

#include "engine/core/world.h"

namespace eng {

Object* WalkObjectPath(Object* from, std::string_view path) {
    Object* cur = from;
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part == ".") continue;
        if (part == "..") {
            cur = cur->parent();
            continue;
        }
        Object* next = nullptr;
        for (Transform* c : cur->transform().children())
            if (c->object().name() == part) {
                next = &c->object();
                break;
            }
        cur = next;
    }
    return cur;
}

Object* FindAbsolutePath(World& world, std::string_view absolute) {
    if (absolute.empty() || absolute.front() != '/') return nullptr;
    absolute.remove_prefix(1);
    const size_t slash = absolute.find('/');
    const std::string_view first = absolute.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : absolute.substr(slash + 1);
    for (Object* o : world.objects())
        if (!o->parent() && !o->pendingDestroy() && o->name() == first)
            if (Object* t = WalkObjectPath(o, rest)) return t;
    return nullptr;
}

} // namespace eng
