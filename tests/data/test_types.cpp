/*
 * Makes the test components usable from data files and supplies the helpers the data tests run on.
 * The registrations tie JSON names to members, so a loader can fill fields and bind buttons to
 * operations by name. TempAssets gives a test its own directory of files for the loader to read,
 * and FakeAssets stands in for real clip loading while counting the loads. AwakeProbe appends to
 * one journal shared by the whole process, which tests clear before they compare it.
 */
#include "tests/data/test_types.h"

#include <fstream>
#include <random>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

ENG_REGISTER_ENUM(datatest::Rule, {{datatest::Rule::Loop, "Loop"},
                                   {datatest::Rule::Reverse, "Reverse"},
                                   {datatest::Rule::Stop, "Stop"}});

namespace datatest {

ENG_REGISTER_COMPONENT(Kinds, 0) {
    type.Field("i", &Kinds::i)
        .Field("f", &Kinds::f)
        .Field("d", &Kinds::d)
        .Field("b", &Kinds::b)
        .Field("s", &Kinds::s)
        .Field("v2", &Kinds::v2)
        .Field("v3", &Kinds::v3)
        .Field("v4", &Kinds::v4)
        .Field("color", &Kinds::color)
        .Field("rotation", &Kinds::rotation)
        .Field("ints", &Kinds::ints)
        .Field("flags", &Kinds::flags)
        .Field("words", &Kinds::words)
        .Field("mask", &Kinds::mask)
        .Field("rule", &Kinds::rule)
        .Field("object", &Kinds::object)
        .Field("objects", &Kinds::objects)
        .Field("tpl", &Kinds::tpl)
        .Field("tpls", &Kinds::tpls)
        .Field("clip", &Kinds::clip);
}

// The -5 is the execution order that a loaded Counter reports. Data names the operations with the
// type in front, as in "Counter.Press".
ENG_REGISTER_COMPONENT(Counter, -5) {
    type.Field("kinds", &Counter::kinds)
        .Field("other", &Counter::other)
        .Field("pressed", &Counter::pressed)
        .Operation("Press", &Counter::Press)
        .Operation("Reset", &Counter::Reset);
}

ENG_REGISTER_COMPONENT(Button, 0) { type.Field("onClick", &Button::onClick); }

ENG_REGISTER_COMPONENT(AwakeProbe, 0) {
    type.Field("target", &AwakeProbe::target).Field("expectChild", &AwakeProbe::expectChild);
}

std::vector<std::string>& AwakeProbe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The expected path is counted from the topmost object, not from the probe's own. A probe on C in
// Deep/A/B/C thus climbs to Deep and looks up "A/B/C" from there. An empty path counts as
// complete.
void AwakeProbe::Awake() {
    eng::Object* root = &object();
    while (root->parent()) root = root->parent();
    const bool childThere = expectChild.empty() || root->FindChild(expectChild) != nullptr;
    Journal().push_back(object().name() + (target ? " target=" + target->name() : " target=none") +
                        (childThere ? " tree=complete" : " tree=partial"));
}

TempAssets::TempAssets() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path() / ("pipdash_data_" + std::to_string(rd()));
    std::filesystem::create_directories(base);
    root_ = base.string();
}

TempAssets::~TempAssets() {
    // The error_code overload does not throw when removal fails; an exception leaving a destructor
    // would end the test run.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string TempAssets::Path(const std::string& relative) const { return root_ + "/" + relative; }

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = Path(relative);
    // ofstream does not create directories. The unnamed stream below closes at the end of its
    // statement, so the text is on disk when Write returns.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

FakeAssets::FakeAssets() {
    // The lambda keeps this, so the object must stay in place while its library is in use. The
    // file is not opened; only its path and the optional label reach the clip.
    library.RegisterLoader<FakeClip>("clip", [this](const std::string& path, const eng::Json& entry) {
        ++loads[path];
        return std::make_shared<FakeClip>(FakeClip{path, entry.value("label", std::string())});
    });
}

} // namespace datatest
