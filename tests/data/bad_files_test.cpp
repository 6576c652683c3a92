// Damaged data stops the load with one message naming the file, the object
// path and the field, and leaves nothing of the scene in the world.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/scene_loader.h"
#include "tests/data/test_types.h"

using namespace eng;

namespace {

// One damaged input and the exact error it must produce. A case lists just the files that differ
// from the base folder, which the test body writes first.
struct BadCase {
    const char* name;
    // Keyed by path relative to the assets folder. A path that the base folder also has replaces
    // that file, as MalformedManifest does with manifest.json.
    std::map<std::string, std::string> files; // besides the base folder
    // Compared as a whole, not searched for as a fragment, so any change to the loader's wording
    // has to be made here too.
    std::string message;                      // {root} stands for the assets folder
};

// GoogleTest finds this through argument-dependent lookup, so it must share BadCase's namespace.
// Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The temporary folder's path is known only once the test runs, hence the placeholder. With root
// "/tmp/a", "{root}/scenes/main.json: " becomes "/tmp/a/scenes/main.json: ". Every occurrence is
// replaced, since the missing-template messages contain two. Each search starts again from the
// beginning, so a root that itself contained "{root}" would never finish.
std::string Expand(std::string text, const std::string& root) {
    for (size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
    return text;
}

// The argument is pasted in unchecked: one object, or several separated by commas. Cases whose
// damage lies outside the object list write their file by hand instead.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

const std::string kSceneFile = "{root}/scenes/main.json: ";

// A template whose objects nest `depth` deep: the outer object and its
// children list, then two levels per nested object.
const std::string kDeepHead = R"({"name": "Deep", "children": [)";
// Opens an object and its list, which makes two levels; DeepChildren closes both with "]}".
const std::string kChild = R"({"name": "n", "children": [)";
// Depth 1 gives an outer object holding one child with an empty list. The brackets balance, so
// depth is the only thing wrong with the text. The outer object takes 2 levels and each child 2
// more, so 31 children reach 2 + 62 = 64, the limit. The brace of the next child is the first one
// too deep: with a head of 30 characters and 27 per child, it stands at column 30 + 31 x 27 + 1 =
// 868, the position the case expects.
std::string DeepChildren(size_t depth) {
    std::string text = kDeepHead;
    for (size_t i = 0; i < depth; ++i) text += kChild;
    for (size_t i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The messages fix who gets the blame. Damage inside a template is reported against the template's
// file, with a path starting at its own root, such as "/Bad/Inner". A bad override value is
// reported against the scene that wrote it, with the path as placed there, such as "/Piece/Top".
// List items count from 0, so in [1, 2.5] the wrong one is item 1.
const std::vector<BadCase>& Cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Columns in the messages count from 1: in MalformedJson the second comma is the 27th
    // character. Editing such a text shifts the expected number.
    static const std::vector<BadCase> cases = {
        {"MalformedJson",
         {{"scenes/main.json", "{\"objects\": [{\"name\": \"A\",, }]}"}},
         kSceneFile + "malformed JSON: parse error at line 1, column 27: syntax error while parsing object key - "
                      "unexpected ','; expected string literal"},
        {"NumberTooLarge",
         {{"scenes/main.json", "{\"objects\": [], \"x\": 1e99999}"}},
         kSceneFile + "malformed JSON: number overflow parsing '1e99999'"},
        {"UnknownType",
         {{"scenes/main.json", Scene(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Kindz"}]}]})")}},
         kSceneFile + "object \"/A/B\", field \"components\": item 0: unknown component type \"Kindz\""},
        {"UnknownField",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Counter", "speed": 3}]})")}},
         kSceneFile + "object \"/A\", field \"Counter.speed\": unknown field (Counter has: kinds, other, pressed)"},
        {"WrongKind",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "i": "seven"}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.i\": expected an integer, got string \"seven\""},
        {"WrongKindInList",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "ints": [1, 2.5]}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.ints\": item 1: expected an integer, got number 2.5"},
        {"UnknownOperation",
         {{"scenes/main.json",
           Scene(R"({"name": "A", "components": [{"type": "Counter"}]},
                    {"name": "Ui", "components": [{"type": "Button", "onClick": [{"target": "/A", "call": "Counter.Jump"}]}]})")}},
         kSceneFile + "object \"/Ui\", field \"Button.onClick\": item 0: unknown operation \"Counter.Jump\""},
        {"UnknownTypeInCall",
         {{"scenes/main.json",
           Scene(R"({"name": "Ui", "components": [{"type": "Button", "onClick": [{"target": "/Ui", "call": "Countr.Press"}]}]})")}},
         kSceneFile + "object \"/Ui\", field \"Button.onClick\": item 0: unknown type \"Countr\" in call \"Countr.Press\""},
        {"CallTargetWithoutTheBehaviour",
         {{"scenes/main.json",
           Scene(R"({"name": "Ui", "components": [{"type": "Button", "onClick": [{"target": "/Ui", "call": "Counter.Press"}]}]})")}},
         kSceneFile + "object \"/Ui\", field \"Button.onClick\": reference \"/Ui\": object \"Ui\" has no Counter for "
                      "\"Counter.Press\""},
        {"ReferenceToNothing",
         {{"scenes/main.json",
           Scene(R"({"name": "A", "components": [{"type": "Kinds", "object": "/A/Missing"}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.object\": reference \"/A/Missing\" names no object"},
        {"ComponentReferenceWithoutComponent",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Counter", "kinds": "."}]})")}},
         kSceneFile + "object \"/A\", field \"Counter.kinds\": reference \".\": object \"A\" has no Kinds"},
        {"MissingTemplateInField",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "tpl": "Nope"}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.tpl\": template \"Nope\" not found (no file {root}/templates/Nope.json)"},
        {"MissingTemplateInUse",
         {{"scenes/main.json", Scene(R"({"name": "A", "children": [{"template": "Nope"}]})")}},
         kSceneFile + "object \"/A/Nope\", field \"template\": template \"Nope\" not found (no file {root}/templates/Nope.json)"},
        {"DamagedTemplateNamesItsOwnFile",
         {{"templates/Bad.json", R"({"name": "Bad", "children": [{"name": "Inner", "components": [{"type": "Kinds", "f": "x"}]}]})"},
          {"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "tpl": "Bad"}]})")}},
         "{root}/templates/Bad.json: object \"/Bad/Inner\", field \"Kinds.f\": expected a number, got string \"x\""},
        {"TemplateReferenceInsideToNothing",
         {{"templates/Broken.json", R"({"name": "Broken", "components": [{"type": "AwakeProbe", "target": "Nothing"}]})"},
          {"scenes/main.json", Scene(R"({"template": "Broken"})")}},
         "{root}/templates/Broken.json: object \"/Broken\", field \"AwakeProbe.target\": reference \"Nothing\" names no object"},
        {"TemplateUsesItself",
         {{"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})"},
          {"scenes/main.json", Scene(R"({"template": "Loop"})")}},
         "{root}/templates/Loop.json: object \"/Loop/Loop\", field \"template\": template \"Loop\" uses itself"},
        {"OverrideOfNothing",
         {{"scenes/main.json", Scene(R"({"template": "Piece", "overrides": {"Tpo": {"active": false}}})")}},
         kSceneFile + "object \"/Piece\", field \"overrides\": no object \"Tpo\" inside template \"Piece\""},
        {"OverrideValueNamesTheUsingFile",
         {{"scenes/main.json",
           Scene(R"({"template": "Piece", "overrides": {"Top": {"components": [{"type": "Kinds", "i": "x"}]}}})")}},
         kSceneFile + "object \"/Piece/Top\", field \"Kinds.i\": expected an integer, got string \"x\""},
        {"UnknownAsset",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "clip": "nope"}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.clip\": unknown asset \"nope\" (not in the manifest)"},
        {"AssetFileMissing",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "clip": "gone"}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.clip\": asset \"gone\": file \"sounds/gone.wav\" not found (looked in: {root})"},
        {"UnknownLayer",
         {{"scenes/main.json", Scene(R"({"name": "A", "layer": "Water"})")}},
         kSceneFile + "object \"/A\", field \"layer\": unknown layer \"Water\""},
        {"UnknownObjectKey",
         {{"scenes/main.json", Scene(R"({"name": "A", "colour": "red"})")}},
         kSceneFile + "object \"/A\", field \"colour\": unknown key"},
        {"BadTransform",
         {{"scenes/main.json", Scene(R"({"name": "A", "transform": {"position": [1, 2]}})")}},
         kSceneFile + "object \"/A\", field \"transform.position\": expected a list of 3 numbers, got a list of 2"},
        {"FloatPastItsRange",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "f": 1e300}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.f\": number 1e+300 is beyond the range of a float"},
        {"VectorPastFloatRange",
         {{"scenes/main.json", Scene(R"({"name": "A", "components": [{"type": "Kinds", "v3": [0, -1e39, 0]}]})")}},
         kSceneFile + "object \"/A\", field \"Kinds.v3\": number -1e+39 is beyond the range of a float"},
        {"PositionPastFloatRange",
         {{"scenes/main.json", Scene(R"({"name": "A", "transform": {"position": [1e300, 0, 0]}})")}},
         kSceneFile + "object \"/A\", field \"transform.position\": number 1e+300 is beyond the range of a float"},
        // 100,000 objects each inside the one before: refused before the
        // loader (which recurses per object) or the parser sees it.
        {"TemplateNestedTooDeeply",
         {{"templates/Deep.json", DeepChildren(100000)}, {"scenes/main.json", Scene(R"({"template": "Deep"})")}},
         "{root}/templates/Deep.json: nested deeper than 64 levels at line 1, column " +
             std::to_string(kDeepHead.size() + 31 * kChild.size() + 1)},
        {"MalformedManifest",
         {{"manifest.json", R"({"assets": {"tap": {"file": "sounds/tap.wav"}}})"},
          {"scenes/main.json", Scene(R"({"name": "A"})")}},
         "{root}/manifest.json: field \"assets.tap\": expected an entry with a \"kind\" text"},
    };
    return cases;
}

class BadFiles : public ::testing::TestWithParam<BadCase> {};

} // namespace

// Runs once per case with its own folder, library and world, so no case sees what another left
// behind.
TEST_P(BadFiles, StopWithOneMessageAndLeaveNothingBuilt) {
    const BadCase& c = GetParam();
    datatest::TempAssets dir;
    // The scene list has a single entry, which is what index 0 in the Load call below refers to.
    dir.Write("scenes.json", R"({"scenes": ["scenes/main.json"]})");
    // No file is written for "gone", and AssetFileMissing depends on that: the entry is known, but
    // its file cannot be found. "nope" in UnknownAsset lacks even the entry.
    dir.Write("manifest.json", R"({"assets": {"tap": {"kind": "clip", "file": "sounds/tap.wav"},
                                              "gone": {"kind": "clip", "file": "sounds/gone.wav"}}})");
    dir.Write("sounds/tap.wav", "RIFF");
    // The override cases use this template: "Top" exists inside it, while the misspelt "Tpo" must
    // be rejected.
    dir.Write("templates/Piece.json", R"({"name": "Piece", "children": [{"name": "Top"}]})");
    // Has to come after the base files, so that a case's version of a file wins over the one
    // written above.
    for (const auto& [path, text] : c.files) dir.Write(path, text);

    datatest::FakeAssets assets;
    // Built outside the try block, so even a malformed manifest has to be reported by Load and not
    // by the constructor.
    SceneLoader loader(dir.root(), assets.library);
    World world;
    // An object from before the load. It tells cleaning up the failed scene apart from emptying
    // the whole world, which would remove it as well.
    world.CreateObject("Bystander");
    try {
        // If nothing is thrown, FAIL ends the test here and the checks on the world are skipped.
        loader.Load(world, 0);
        FAIL() << "loaded without error";
    } catch (const DataError& e) {
        // A mismatch here is not fatal, so the check for leftover objects still runs and both
        // faults show in one go.
        EXPECT_EQ(std::string(e.what()), Expand(c.message, dir.root()));
    }
    // Asserted rather than expected, because front() on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(world.objects().size(), 1u) << "only what stood before the load";
    EXPECT_EQ(world.objects().front()->name(), "Bystander");
}

// The case name becomes the end of the test's name, so one case can be picked with a filter.
// GoogleTest requires these names to be unique and made of letters, digits or underscores, which a
// new case must respect.
INSTANTIATE_TEST_SUITE_P(Data, BadFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });
