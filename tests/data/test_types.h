#pragma once
// Component types the data tests load: one holding a field of every kind, a
// few referring to others, a behaviour that journals its Awake, and a fake
// asset with its loader.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_types.h"

namespace datatest {

enum class Rule { Loop = 0, Reverse = 1, Stop = 2 };

struct FakeClip {
    std::string path;
    std::string label;
};

struct Kinds : eng::Component {
    int i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    eng::Color color;
    glm::quat rotation{1, 0, 0, 0};
    std::vector<int> ints;
    std::vector<bool> flags;
    std::vector<std::string> words;
    eng::LayerMask mask = 0;
    Rule rule = Rule::Loop;
    eng::Handle<eng::Object> object;
    std::vector<eng::Handle<eng::Object>> objects;
    eng::TemplateRef tpl;
    std::vector<eng::TemplateRef> tpls;
    eng::AssetRef<FakeClip> clip;
};

// Counts calls of its operations; refers to a Kinds component.
struct Counter : eng::Behaviour {
    int pressed = 0;
    int reset = 0;
    eng::Handle<Kinds> kinds;
    eng::Handle<Counter> other;
    void Press() { ++pressed; }
    void Reset() { ++reset; }
};

struct Button : eng::Component {
    std::vector<eng::OperationBinding> onClick;
    void Click() const {
        for (const auto& b : onClick) b.Invoke();
    }
};

// On Awake notes whether the whole tree it sits in was there and its
// references already resolved.
struct AwakeProbe : eng::Behaviour {
    eng::Handle<eng::Object> target;
    std::string expectChild; // a path below this object's root that must exist
    static std::vector<std::string>& Journal();
    void Awake() override;
};

// Not registered: copies leave it out.
struct CodeOnly : eng::Component {};

// Writes files under a fresh temporary folder, removed with the object.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    const std::string& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const;
    std::string Path(const std::string& relative) const;

private:
    std::string root_;
};

// An asset library with the "clip" kind; loads counts calls per path.
struct FakeAssets {
    eng::AssetLibrary library;
    std::map<std::string, int> loads;
    FakeAssets();
};

} // namespace datatest
