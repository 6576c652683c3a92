/*
 * Turns single field values into JSON and back, one FieldTraits specialisation per C++ type. A
 * Read checks the JSON's type and size first and reports a mismatch through ThrowExpected, which
 * throws and so ends the read. Vectors, colours and quaternions share Number for their elements,
 * so a value outside a float's range is refused in them as in a plain float. Template names are
 * looked up through the LoadContext, and operation bindings go on to ReadBinding and WriteBinding.
 */
#include "engine/data/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/data/json_file.h"
#include "engine/data/layer_names.h"
#include "engine/data/registry.h"

namespace eng {

namespace data_detail {

std::string Describe(const Json& j) {
    auto shortDump = [&] {
        std::string s = j.dump();
        // A dump of 41 bytes or more keeps its first 37 and gains three dots, so the excerpt is
        // never longer than 40.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    };
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool " + shortDump();
    case Json::value_t::string: return "string " + shortDump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number " + shortDump();
    case Json::value_t::array: return "a list of " + std::to_string(j.size());
    case Json::value_t::object: return "an object " + shortDump();
    default: return shortDump();
    }
}

// Joins both halves of the message: reading the text "fast" into an int gives: expected an
// integer, got string "fast".
void ThrowExpected(const char* expected, const Json& got) {
    throw DataError(std::string("expected ") + expected + ", got " + Describe(got));
}

std::string ComponentTypeName(const std::type_info& t) {
    // The registered name is the one data uses; a type the registry does not know falls back to a
    // name made from its C++ type.
    if (const TypeInfo* info = TypeRegistry::Global().FindCpp(t)) return info->name;
    return TypeRegistry::CppName(t);
}

std::string MissingComponent(const Object& o, const std::type_info& t) {
    return "object \"" + o.name() + "\" has no " + ComponentTypeName(t);
}

namespace {

float Number(const Json& j, const char* expected) {
    // JsonFloat would refuse a non-number too, but checking here lets the message name the whole
    // shape the caller wanted. JsonFloat still does the range check.
    if (!j.is_number()) ThrowExpected(expected, j);
    return JsonFloat(j);
}

template <int N>
glm::vec<N, float> ReadVec(const Json& j) {
    // Built once for each N and kept, so the c_str() pointers handed out below stay valid.
    static const std::string what = "a list of " + std::to_string(N) + " numbers";
    // The size must match before the loop, because indexing a const Json array past its end is
    // undefined. Both too few and too many elements are refused.
    if (!j.is_array() || j.size() != N) ThrowExpected(what.c_str(), j);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = Number(j[static_cast<size_t>(i)], what.c_str());
    return v;
}

template <int N>
Json WriteVec(const glm::vec<N, float>& v) {
    Json out = Json::array();
    // Widening a float to double is exact, so narrowing it again in ReadVec gives back the same
    // finite value.
    for (int i = 0; i < N; ++i) out.push_back(static_cast<double>(v[i]));
    return out;
}

// Takes either letter case and gives 0 to 15, or -1 for any other character, which the caller must
// test before using the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

} // namespace data_detail

using data_detail::ThrowExpected;

void FieldTraits<int>::Read(const Json& j, int& v, LoadContext&) {
    // True for signed and unsigned integers alike, but not for 3.0, which the parser stores as a
    // float.
    if (!j.is_number_integer()) ThrowExpected("an integer", j);
    const long long n = j.get<long long>();
    // An unsigned value too large for long long has already wrapped in n: 18446744073709551615
    // becomes -1 there and would pass the range test below. Comparing it as unsigned catches it
    // first.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        ThrowExpected("a 32-bit integer", j);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) ThrowExpected("a 32-bit integer", j);
    v = static_cast<int>(n);
}
Json FieldTraits<int>::Write(const int& v, SaveContext&) { return v; }

void FieldTraits<float>::Read(const Json& j, float& v, LoadContext&) { v = data_detail::Number(j, "a number"); }
Json FieldTraits<float>::Write(const float& v, SaveContext&) { return static_cast<double>(v); }

void FieldTraits<double>::Read(const Json& j, double& v, LoadContext&) {
    // Whole numbers pass as well, so 3 reads as 3.0.
    if (!j.is_number()) ThrowExpected("a number", j);
    v = j.get<double>();
}
Json FieldTraits<double>::Write(const double& v, SaveContext&) { return v; }

void FieldTraits<bool>::Read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) ThrowExpected("true or false", j);
    v = j.get<bool>();
}
Json FieldTraits<bool>::Write(const bool& v, SaveContext&) { return v; }

void FieldTraits<std::string>::Read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) ThrowExpected("a text", j);
    v = j.get_ref<const std::string&>();
}
Json FieldTraits<std::string>::Write(const std::string& v, SaveContext&) { return v; }

void FieldTraits<glm::vec2>::Read(const Json& j, glm::vec2& v, LoadContext&) { v = data_detail::ReadVec<2>(j); }
Json FieldTraits<glm::vec2>::Write(const glm::vec2& v, SaveContext&) { return data_detail::WriteVec<2>(v); }
void FieldTraits<glm::vec3>::Read(const Json& j, glm::vec3& v, LoadContext&) { v = data_detail::ReadVec<3>(j); }
Json FieldTraits<glm::vec3>::Write(const glm::vec3& v, SaveContext&) { return data_detail::WriteVec<3>(v); }
void FieldTraits<glm::vec4>::Read(const Json& j, glm::vec4& v, LoadContext&) { v = data_detail::ReadVec<4>(j); }
Json FieldTraits<glm::vec4>::Write(const glm::vec4& v, SaveContext&) { return data_detail::WriteVec<4>(v); }

// [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB" / "#RRGGBBAA".
void FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext&) {
    constexpr const char* what = "a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")";
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ThrowExpected(what, j);
        // Alpha starts at 1, so the seven-character form, which never writes c[3], comes out
        // opaque.
        float c[4] = {1, 1, 1, 1};
        // i steps over digit pairs, and the + 1 skips the '#'. With 7 characters it takes 0, 2 and
        // 4, with 9 also 6, so s[i + 2] stays inside the text.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = data_detail::HexDigit(s[i + 1]), lo = data_detail::HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) ThrowExpected(what, j);
            // For "#FF8000" the pairs give 255, 128 and 0, hence 1, about 0.502 and 0.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ThrowExpected(what, j);
    v.r = data_detail::Number(j[0], what);
    v.g = data_detail::Number(j[1], what);
    v.b = data_detail::Number(j[2], what);
    v.a = j.size() == 4 ? data_detail::Number(j[3], what) : 1.0f;
}
Json FieldTraits<Color>::Write(const Color& v, SaveContext&) {
    return Json::array({static_cast<double>(v.r), static_cast<double>(v.g), static_cast<double>(v.b),
                        static_cast<double>(v.a)});
}

// Copies write the quaternion itself: Euler angles would not come back exact.
void FieldTraits<glm::quat>::Read(const Json& j, glm::quat& v, LoadContext&) {
    // Four members and all four names present means exactly these keys; an object with an extra or
    // missing one falls through to the Euler check and is refused there.
    if (j.is_object() && j.size() == 4 && j.contains("w") && j.contains("x") && j.contains("y") && j.contains("z")) {
        constexpr const char* what = "a quaternion of numbers";
        // The glm::quat constructor takes w first. The numbers are used as they stand, without
        // normalising, so a copy gets the source's exact rotation.
        v = glm::quat(data_detail::Number(j["w"], what), data_detail::Number(j["x"], what),
                      data_detail::Number(j["y"], what), data_detail::Number(j["z"], what));
        return;
    }
    // Checked ahead of ReadVec so that a wrong shape is reported as missing Euler angles, not just
    // as a list of 3 numbers.
    if (!j.is_array() || j.size() != 3) ThrowExpected("Euler angles in degrees [x, y, z]", j);
    v = EulerToQuat(data_detail::ReadVec<3>(j));
}
Json FieldTraits<glm::quat>::Write(const glm::quat& v, SaveContext&) {
    return Json{{"w", static_cast<double>(v.w)}, {"x", static_cast<double>(v.x)},
                {"y", static_cast<double>(v.y)}, {"z", static_cast<double>(v.z)}};
}

void FieldTraits<LayerMask>::Read(const Json& j, LayerMask& v, LoadContext&) {
    auto bitOf = [](const Json& name) -> LayerMask {
        const int layer = LayerByName(name.get_ref<const std::string&>());
        // Must come before the shift: shifting by -1 is undefined.
        if (layer < 0) throw DataError("unknown layer " + name.dump());
        return LayerMask{1} << layer;
    };
    if (j.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so that branch guards the upper
        // limit and the signed one refuses negatives.
        if (j.is_number_unsigned() ? j.get<unsigned long long>() > 0xFFFFFFFFull : j.get<long long>() < 0)
            ThrowExpected("a 32-bit layer mask", j);
        v = static_cast<LayerMask>(j.get<unsigned long long>());
        return;
    }
    if (j.is_string()) { v = bitOf(j); return; }
    if (!j.is_array()) ThrowExpected("a list of layer names", j);
    // Gathered in a local, so an unknown name leaves v as it was. An empty list gives 0, and a
    // repeated name changes nothing because bits are or-ed: layers 0 and 3 give 1 | 8 = 9.
    LayerMask m = 0;
    for (const Json& e : j) {
        if (!e.is_string()) ThrowExpected("a list of layer names", j);
        m |= bitOf(e);
    }
    v = m;
}
Json FieldTraits<LayerMask>::Write(const LayerMask& v, SaveContext&) { return v; }

void FieldTraits<TemplateRef>::Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
    // Cleared first, so null and "" both leave an empty reference instead of the field's earlier
    // value. Null is also what TemplateName writes for a reference without a template.
    v = TemplateRef();
    if (j.is_null()) return;
    if (!j.is_string()) ThrowExpected("a template name", j);
    if (j.get_ref<const std::string&>().empty()) return;
    v = ctx.Template(j.get<std::string>());
}
Json FieldTraits<TemplateRef>::Write(const TemplateRef& v, SaveContext& ctx) { return ctx.TemplateName(v); }

void FieldTraits<OperationBinding>::Read(const Json& j, OperationBinding& v, LoadContext& ctx) {
    data_detail::ReadBinding(j, v, ctx);
}
Json FieldTraits<OperationBinding>::Write(const OperationBinding& v, SaveContext& ctx) {
    return data_detail::WriteBinding(v, ctx);
}

} // namespace eng
