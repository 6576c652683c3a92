#pragma once
// Scenes from an assets folder (the installed assets/, or the one --assets
// names):
//
//   scenes.json          {"scenes": ["scenes/main.json"]}        scene index → file
//   scenes/main.json     {"objects": [ ...root objects... ]}      (proto_parser.h)
//   templates/<name>.json one root object per template
//   manifest.json        asset names → kind and file (asset_library.h)
//
// A load builds the whole scene, resolves every reference, then awakens the
// roots in order. A problem stops it with one DataError naming the file, the
// object path and the field, after removing whatever it built.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/proto.h"
#include "engine/data/template_library.h"

namespace eng {

class AssetLibrary;
class Object;
class World;

class SceneLoader {
public:
    // The asset library gets the folder's manifest on the first load, and the
    // folder as its search root if it has none.
    SceneLoader(std::string assetsRoot, AssetLibrary& assets);

    const std::string& assetsRoot() const { return root_; }
    // Opens the folder first (scenes.json, manifest.json): throws DataError.
    TemplateLibrary& templates() {
        Open();
        return templates_;
    }
    AssetLibrary& assets() { return assets_; }

    int SceneCount();
    // Builds scene `index`, awakens it, returns its root objects. Throws DataError.
    std::vector<Object*> Load(World& world, int index);
    // The same for a scene file given relative to the assets folder.
    std::vector<Object*> LoadFile(World& world, const std::string& relativePath);

    // Makes this the world's scene loader (World::LoadScene, LoadSceneNow): a
    // failure is written to the log as one error line, kept in lastError(),
    // and reported as false.
    void Install(World& world);
    const std::string& lastError() const { return lastError_; }

private:
    void Open();

    const ProtoTree& SceneTree(const std::string& relativePath);

    std::string root_;
    AssetLibrary& assets_;
    TemplateLibrary templates_;
    bool opened_ = false;
    std::vector<std::string> scenes_;
    // Scenes are parsed once and rebuilt on every load (every level reloads).
    std::map<std::string, std::unique_ptr<ProtoTree>> trees_;
    std::string lastError_;
};

} // namespace eng
