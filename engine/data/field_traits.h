#pragma once
// How each C++ member type is read from and written to scene data. Add a
// specialisation here (or beside a new value type) to support a new kind.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/data/data_error.h"
#include "engine/data/data_types.h"
#include "engine/data/field_kind.h"
#include "engine/data/load_context.h"

namespace eng {

using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldTraits; // unsupported member type: add a specialisation

// Enums name their values in data: ENG_REGISTER_ENUM(MyEnum, {{MyEnum::A, "A"}, ...});
// Use it at global namespace scope (it specialises eng::EnumNames), once, in a
// header beside the enum or in the one .cpp that registers the fields using it.
// Data may also give a value by its number.
template <class E>
struct EnumNames; // specialised by ENG_REGISTER_ENUM

#define ENG_REGISTER_ENUM(E, ...)                                                          \
    template <>                                                                             \
    struct eng::EnumNames<E> {                                                              \
        static const std::vector<std::pair<E, const char*>>& Values() {                     \
            static const std::vector<std::pair<E, const char*>> v = __VA_ARGS__;            \
            return v;                                                                       \
        }                                                                                   \
    }

} // namespace eng

#include "engine/data/field_traits_impl.h"
