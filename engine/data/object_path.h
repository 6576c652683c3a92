#pragma once
// Object paths as data writes them: "Child/Grandchild", "./Child", "../Sibling"
// from a given object; "/Root/Child" from the world's root objects.
#include <string_view>

namespace eng {

class Object;
class World;

// Each name steps to the first child of that name; null when a step fails.
Object* WalkObjectPath(Object* from, std::string_view relative);
// "/Root/rest": the first root object of that name (not being destroyed) on
// which rest resolves.
Object* FindAbsolutePath(World& world, std::string_view absolute);

} // namespace eng
