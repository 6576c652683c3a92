// Loading the scene and building the longest track: a scene of about 500
// objects (managers, an interface with bound buttons, a 46-piece domino set)
// and 31 copies of ten segment templates of about 100 objects each, their
// blocks carrying collider-like and mesh-like components.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template.h"

using namespace eng;

namespace {

// Stands for a loaded mesh: it keeps only the path, so no mesh parsing enters the figures.
struct FakeMesh {
    std::string path;
};

struct BoxCollider : Component {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;
};

struct MeshRenderer : Component {
    AssetRef<FakeMesh> mesh;
    Color color;
    bool castShadows = true;
};

struct Prop : Behaviour {
    Handle<Object> target;
    float speed = 1.0f;
    int id = 0;
    LayerMask groundLayer = 0;
};

struct Segment : Behaviour {
    std::vector<Handle<Object>> waypoints;
    Handle<Object> end;
};

// LoadAndBuild finds this component in the loaded scene and hands it to BuildTrack. The segments
// list must not be empty there, as the pick is a remainder by its size.
struct Generator : Behaviour {
    std::vector<TemplateRef> segments;
    Handle<Object> player;
};

struct Clicker : Behaviour {
    int clicks = 0;
    void Clicked() { ++clicks; }
};

struct UiButton : Component {
    std::vector<OperationBinding> onClick;
};

// The registered type and field names are the ones the JSON builders below write, so a name
// changed here must change there too.
ENG_REGISTER_COMPONENT(BoxCollider, 0) {
    type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size).Field("isTrigger", &BoxCollider::isTrigger);
}
ENG_REGISTER_COMPONENT(MeshRenderer, 0) {
    type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color).Field("castShadows", &MeshRenderer::castShadows);
}
ENG_REGISTER_COMPONENT(Prop, 0) {
    type.Field("target", &Prop::target).Field("speed", &Prop::speed).Field("id", &Prop::id).Field("groundLayer", &Prop::groundLayer);
}
ENG_REGISTER_COMPONENT(Segment, 0) { type.Field("waypoints", &Segment::waypoints).Field("end", &Segment::end); }
ENG_REGISTER_COMPONENT(Generator, -10) { type.Field("segments", &Generator::segments).Field("player", &Generator::player); }
ENG_REGISTER_COMPONENT(Clicker, 0) { type.Operation("Clicked", &Clicker::Clicked); }
ENG_REGISTER_COMPONENT(UiButton, 0) { type.Field("onClick", &UiButton::onClick); }

// Used both for the names listed in the scene and for the template files written, so each listed
// name has its file.
constexpr int kTemplates = 10;
constexpr int kTrackSegments = 31;

// Blocks lie in three columns, x from -1 to 1, each 0.3 further along z, and every seventh is a
// trigger: block 7 is at (0, 0, 2.1) and is one.
Json Block(int i) {
    return Json{{"name", "Block" + std::to_string(i)},
                {"layer", "Ground"},
                {"transform", {{"position", {i % 3 - 1, 0, i * 0.3}}, {"scale", {1, 0.2, 1}}}},
                {"components",
                 {{{"type", "BoxCollider"}, {"center", {0, 0.5, 0}}, {"size", {1, 1, 1}}, {"isTrigger", i % 7 == 0}},
                  {{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", "#CC8844"}}}}};
}

// About 100 objects: waypoints, End and PP1, 40 blocks and 10 props of a few parts each.
Json SegmentTemplate(int t) {
    // The template holds the root, 3 waypoints, End, PP1, 40 blocks and 10 props of 5 objects: 1 +
    // 3 + 2 + 40 + 50 = 96, the same for every t.
    Json children = Json::array();
    Json waypoints = Json::array();
    for (int w = 0; w < 3; ++w) {
        children.push_back({{"name", "P" + std::to_string(w)}, {"tag", "Path"},
                            {"transform", {{"position", {0, 0, w * 6}}}}});
        waypoints.push_back("P" + std::to_string(w));
    }
    // The waypoints stand at z 0, 6 and 12 and End at 18, so segments placed end to end are 18
    // apart.
    children.push_back({{"name", "End"}, {"transform", {{"position", {0, 0, 18}}}}});
    children.push_back({{"name", "PP1"}});
    for (int b = 0; b < 40; ++b) children.push_back(Block(b));
    for (int p = 0; p < 10; ++p) {
        Json prop = {{"name", "Prop" + std::to_string(p)},
                     {"components", {{{"type", "Prop"}, {"target", "Part0"}, {"speed", 2.5}, {"id", p},
                                      {"groundLayer", {"Ground"}}}}},
                     {"children", Json::array()}};
        for (int k = 0; k < 4; ++k) prop["children"].push_back(Block(k));
        // The prop's target is written as Part0, so its first block takes that name; otherwise no
        // object would bear it.
        prop["children"][0]["name"] = "Part0";
        children.push_back(prop);
    }
    // This is the root object's name only. The scene's list and the template lookup use the file's
    // name, such as Seg1 for the template whose root is Track2_pathC.
    return Json{{"name", t == 1 ? "Track2_pathC" : t == 2 ? "Track3_pathAC" : "Track" + std::to_string(t)},
                {"components", {{{"type", "Segment"}, {"waypoints", waypoints}, {"end", "End"}}}},
                {"children", children}};
}

Json SceneFile() {
    Json objects = Json::array();
    Json segments = Json::array();
    for (int t = 0; t < kTemplates; ++t) segments.push_back("Seg" + std::to_string(t));
    // The player path points into Runner, which comes later in the list, so the reference can be
    // resolved only once both objects exist.
    objects.push_back({{"name", "Managers"},
                       {"children",
                        {{{"name", "LevelGenerator"},
                          {"components", {{{"type", "Generator"}, {"segments", segments}, {"player", "/Runner/Player"}}}}},
                         {{"name", "UIManager"}, {"components", {{{"type", "Clicker"}}}}}}}});
    objects.push_back({{"name", "Runner"}, {"children", {{{"name", "Player"}, {"tag", "Player"}, {"children", {Block(0)}}}}}});
    Json canvas = {{"name", "Canvas"}, {"children", Json::array()}};
    // The canvas comes to 1 + 15 * 11 = 166 objects, and all 150 buttons bind to the one Clicker.
    for (int p = 0; p < 15; ++p) {
        Json panel = {{"name", "Panel" + std::to_string(p)}, {"children", Json::array()}};
        for (int b = 0; b < 10; ++b)
            panel["children"].push_back(
                {{"name", "Button" + std::to_string(b)},
                 {"components",
                  {{{"type", "UiButton"}, {"onClick", {{{"target", "/Managers/UIManager"}, {"call", "Clicker.Clicked"}}}}},
                   {{"type", "MeshRenderer"}, {"mesh", "quad"}}}}});
        canvas["children"].push_back(panel);
    }
    objects.push_back(canvas);
    Json dominos = {{"name", "Dominos"}, {"active", false}, {"children", Json::array()}};
    for (int d = 0; d < 46; ++d) {
        Json piece = Block(d);
        // Names repeat after 35 pieces, since 7 and 5 share no factor: piece 35 is 0_0 again, like
        // piece 0. A name alone does not identify a piece.
        piece["name"] = std::to_string(d % 7) + "_" + std::to_string(d % 5);
        piece["children"] = Json::array({Block(0), Block(1), Block(2), Block(3)});
        dominos["children"].push_back(piece);
    }
    objects.push_back(dominos);
    return Json{{"objects", objects}};
}

// The folder is written once per run, read by every benchmark, removed at exit.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& AssetsFolder() {
    // The static is filled on the first call, and its destructor removes the folder at exit. The
    // random number in the name keeps two runs at the same time apart.
    static const TempFolder root{[] {
        const auto dir = std::filesystem::temp_directory_path() / ("pipdash_data_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "meshes");
        auto write = [&](const std::filesystem::path& p, const std::string& text) { std::ofstream(dir / p) << text; };
        write("scenes.json", R"({"scenes": ["scenes/main.json"]})");
        write("manifest.json", R"({"assets": {"cube": {"kind": "mesh", "file": "meshes/cube.obj"},
                                             "quad": {"kind": "mesh", "file": "meshes/quad.obj"}}})");
        write("meshes/cube.obj", "v 0 0 0\n");
        write("meshes/quad.obj", "v 0 0 0\n");
        write("scenes/main.json", SceneFile().dump(1));
        for (int t = 0; t < kTemplates; ++t) write("templates/Seg" + std::to_string(t) + ".json", SegmentTemplate(t).dump(1));
        return dir.string();
    }()};
    return root.path;
}

struct Loading {
    // Declared before loader, whose initializer uses it: members are built in this order and
    // destroyed in reverse.
    AssetLibrary assets;
    SceneLoader loader{AssetsFolder(), assets};
    Loading() {
        assets.RegisterLoader<FakeMesh>("mesh", [](const std::string& path, const Json&) {
            return std::make_shared<FakeMesh>(FakeMesh{path});
        });
    }
};

// The generator's job: segments end to end, each at the previous one's End.
int BuildTrack(World& world, const Generator& gen, std::mt19937& rng) {
    glm::vec3 at(3.85f, -2.76f, -20.2f);
    int objects = 0;
    for (int i = 0; i < kTrackSegments; ++i) {
        const TemplateRef& t = gen.segments[rng() % gen.segments.size()];
        Object* seg = Instantiate(world, t, at, glm::quat(1, 0, 0, 0));
        // Read once the copy is placed, so it is where this segment ends in the world: with no
        // rotation, a first segment at z -20.2 puts the next at -2.2. Every template needs an End
        // child for this.
        at = seg->FindChild("End")->transform().position();
        objects += t.tpl->objectCount();
    }
    return objects;
}

void LoadAndBuild(benchmark::State& state, bool cold) {
    auto warm = std::make_unique<Loading>();
    {
        World w; // parse and check everything once
        warm->loader.Load(w, 0);
    }
    // Seeded anew in each call, so both benchmarks draw the same series of tracks, while
    // successive iterations within a call go on to different ones.
    std::mt19937 rng(7);
    int sceneObjects = 0, trackObjects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        // A new Loading has parsed nothing yet, so this iteration pays for it all. The old one
        // goes here, after the world it filled was reset at the end of the previous iteration.
        if (cold) warm = std::make_unique<Loading>();
        state.ResumeTiming();
        warm->loader.Load(*world, 0);
        sceneObjects = static_cast<int>(world->objects().size());
        const Generator* gen = world->FindObjectOfType<Generator>();
        trackObjects = BuildTrack(*world, *gen, rng);
        // Tearing the world down stays outside the figure; the clock must run again before the
        // loop comes round.
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["scene_objects"] = sceneObjects;
    state.counters["track_objects"] = trackObjects;
}

// Every level load after the first: the scene and templates are already parsed.
void BM_LoadSceneAndBuildTrack(benchmark::State& state) { LoadAndBuild(state, false); }
// The first load of a run: every file read, parsed and checked as well.
void BM_FirstLoadSceneAndBuildTrack(benchmark::State& state) { LoadAndBuild(state, true); }

void BM_CopySegment(benchmark::State& state) {
    Loading loading;
    const TemplateRef seg = loading.loader.templates().Get("Seg3");
    World world;
    for (auto _ : state) {
        Object* o = Instantiate(world, seg, glm::vec3(0), glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        // The copy is removed off the clock, so the world does not grow from one iteration to the
        // next.
        world.Destroy(o);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["objects"] = seg.tpl->objectCount();
}

// A domino piece copied from the live set (5 objects), as a chain is built.
void BM_CopyLiveDominoPiece(benchmark::State& state) {
    Loading loading;
    World world;
    loading.loader.Load(world, 0);
    Object* set = nullptr;
    for (Object* r : world.RootObjects())
        if (r->name() == "Dominos") set = r;
    for (auto _ : state) {
        // Child 3 is the piece named 3_3 with its four blocks. SceneFile has to keep Dominos at
        // the root, where the loop above looks for it, with at least four pieces.
        Object* o = Instantiate(world, *set->GetChild(3), glm::vec3(0), glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        world.Destroy(o);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
}

// The vector holds one value per repetition, seven here, so there is a largest one to take.
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_LoadSceneAndBuildTrack)->Unit(benchmark::kMillisecond)->Repetitions(7)->ComputeStatistics("max", Max);
BENCHMARK(BM_FirstLoadSceneAndBuildTrack)->Unit(benchmark::kMillisecond)->Repetitions(7)->ComputeStatistics("max", Max);
BENCHMARK(BM_CopySegment)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_CopyLiveDominoPiece)->Unit(benchmark::kMicrosecond)->Repetitions(7);

} // namespace

BENCHMARK_MAIN();
