#pragma once
// Value types that scene data fills in: layer masks, templates, assets and
// button bindings.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace eng {

// A set of collision layers, bit n = layer n. The same plain type as the
// physics queries take (engine/physics/layers.h declares this very alias), so a
// mask read from data goes straight into a ray cast. In data: a list of layer
// names (["Default", "Ground"]) or a number.
using LayerMask = uint32_t;

class Template; // a parsed object hierarchy that can be copied into the world (template.h)

// A reference to a template named in data ("Track1" is templates/Track1.json).
struct TemplateRef {
    std::shared_ptr<const Template> tpl;
    std::string name;
    explicit operator bool() const { return static_cast<bool>(tpl); }
};

// A reference to a loaded asset of type T (audio clip, sprite, material, mesh,
// font, video, feedback set), shared by every user; loaded once per name.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    std::string name;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }
};

// One entry of a button's list: a public operation of a behaviour, bound by
// name in data ({"target": "/Managers/UIManager", "call": "UIManager.Retry"})
// and checked when the file loads. fn does nothing once the target is gone.
struct OperationBinding {
    std::function<void()> fn;
    std::string target; // the object path as written in data
    std::string call;   // "Type.Operation"
    Handle<Component> component; // the bound behaviour (copies rebind through it)

    void Invoke() const {
        if (fn) fn();
    }
};

} // namespace eng
