/*
 * Turns scene files into live objects in a World. Load maps an index to a file name and passes it
 * to LoadFile, which fetches the parsed tree, builds it and awakens the roots; both open the
 * folder first. Parsed trees are kept as long as the loader, so a scene file edited after it was
 * parsed is not read again.
 */
#include "engine/data/scene_loader.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"
#include "engine/data/proto_builder.h"
#include "engine/data/proto_parser.h"

namespace eng {

// root_ is declared before templates_, so it is already set when the templates path is joined from
// it; assetsRoot has been moved from by then.
SceneLoader::SceneLoader(std::string assetsRoot, AssetLibrary& assets)
    : root_(std::move(assetsRoot)), assets_(assets), templates_(JoinPath(root_, "templates"), assets) {}

void SceneLoader::Open() {
    if (opened_) return;
    const std::string indexFile = JoinPath(root_, "scenes.json");
    const Json index = ReadJsonFile(indexFile);
    if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        throw DataError(indexFile, "", "scenes", "expected a list of scene files");
    std::vector<std::string> scenes;
    for (const Json& s : index["scenes"]) {
        if (!s.is_string()) throw DataError(indexFile, "", "scenes", "expected scene file names, got " + s.dump());
        scenes.push_back(s.get<std::string>());
    }
    if (assets_.searchRoots().empty()) assets_.AddSearchRoot(root_);
    const std::string manifest = JoinPath(root_, "manifest.json");
    std::error_code ec;
    if (std::filesystem::exists(manifest, ec)) assets_.LoadManifest(manifest);
    // Set last: a throw above leaves opened_ false, so the next call reads the folder again.
    scenes_ = std::move(scenes);
    opened_ = true;
}

int SceneLoader::SceneCount() {
    Open();
    return static_cast<int>(scenes_.size());
}

const ProtoTree& SceneLoader::SceneTree(const std::string& relativePath) {
    // The path is the key exactly as given: "scenes/main.json" and "./scenes/main.json" would be
    // parsed and kept separately.
    if (auto it = trees_.find(relativePath); it != trees_.end()) return *it->second;
    const std::string file = JoinPath(root_, relativePath);
    const Json doc = ReadJsonFile(file);
    if (!doc.is_object()) throw DataError(file, "", "", "expected an object with a list \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") throw DataError(file, "", it.key(), "unknown key");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        throw DataError(file, "", "objects", "expected a list of root objects");
    auto tree = std::make_unique<ProtoTree>();
    tree->scopes.push_back(ProtoScope{file, -1, ""});
    ProtoParser parser(*tree, templates_);
    for (const Json& o : doc["objects"]) parser.ParseObject(o, -1);
    // Stored only once every root has parsed, so a failed file leaves no partial tree and is read
    // afresh next time.
    return *trees_.emplace(relativePath, std::move(tree)).first->second;
}

std::vector<Object*> SceneLoader::Load(World& world, int index) {
    Open();
    // With two scenes listed, 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= static_cast<int>(scenes_.size()))
        throw DataError(JoinPath(root_, "scenes.json"), "", "scenes",
                        "no scene with index " + std::to_string(index) + " (" + std::to_string(scenes_.size()) + " listed)");
    return LoadFile(world, scenes_[static_cast<size_t>(index)]);
}

std::vector<Object*> SceneLoader::LoadFile(World& world, const std::string& relativePath) {
    Open();
    const ProtoTree& tree = SceneTree(relativePath);
    LoadContext ctx(world, LoadContext::Sources{&templates_, &assets_, nullptr, nullptr});
    BuildOptions options;
    options.outside = OutsideRefs::Required;
    options.destroyAtOnce = true;
    BuildResult built = BuildTree(world, tree, ctx, options);
    for (Object* root : built.roots) world.Awaken(root);
    return built.roots;
}

void SceneLoader::Install(World& world) {
    // The lambda keeps this, so the loader must stay alive and in place while the world can call
    // it. Only DataError becomes false; other exceptions pass through to the caller.
    world.SetSceneLoader([this](World& w, int index) {
        try {
            Load(w, index);
            lastError_.clear();
            return true;
        } catch (const DataError& e) {
            lastError_ = e.what();
            Log::Error(lastError_);
            return false;
        }
    });
}

} // namespace eng
