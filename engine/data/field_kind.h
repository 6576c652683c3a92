#pragma once
// The kinds of value a registered field holds, as data sees them.

namespace eng {

enum class FieldKind {
    Int, Float, Double, Bool, String, Vec2, Vec3, Vec4, Color, Rotation, List, LayerMask, Enum,
    ObjectRef, ComponentRef, TemplateRef, Asset, Binding, Custom
};

} // namespace eng
