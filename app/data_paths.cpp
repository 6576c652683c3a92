#include "app/data_paths.h"

#include <cstdlib>
#include <filesystem>

#ifndef PIPDASH_ASSETS_DIR
#define PIPDASH_ASSETS_DIR "assets"
#endif
#ifndef PIPDASH_GENERATED_DIR
#define PIPDASH_GENERATED_DIR "generated"
#endif

namespace pip {

namespace fs = std::filesystem;

namespace {

// A folder holds the game's assets when the scene list is there: that file
// is what the loader reads first.
bool HoldsAssets(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "scenes.json", ec);
}

bool IsFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

} // namespace

DataSearch DefaultDataSearch(const std::string& assetsOverride, const std::string& executableFolder) {
    DataSearch s;
    s.assetsOverride = assetsOverride;
    // bin/pipdash and share/pipdash under one prefix, whichever prefix it is.
    if (!executableFolder.empty())
        s.installed.push_back((fs::path(executableFolder) / ".." / "share" / "pipdash").lexically_normal().string());
    const char* off = std::getenv("PIPDASH_NO_BUILD_TREE");
    s.buildTreeAllowed = !(off && *off && std::string(off) != "0");
    s.buildAssets = PIPDASH_ASSETS_DIR;
    s.buildGenerated = PIPDASH_GENERATED_DIR;
    return s;
}

std::optional<HostPaths> LocateData(const DataSearch& search, std::string& error) {
    std::optional<HostPaths> found;
    for (const std::string& folder : search.installed) {
        if (HoldsAssets(folder)) {
            found = HostPaths{folder, folder};
            break;
        }
    }
    if (!found && search.buildTreeAllowed && HoldsAssets(search.buildAssets))
        found = HostPaths{search.buildAssets, search.buildGenerated};

    if (!search.assetsOverride.empty()) {
        // Another copy of the scene and templates still plays with the found
        // sounds and clips; a whole installed folder given here brings its own.
        const std::string generated = found ? found->generated : search.assetsOverride;
        return HostPaths{search.assetsOverride, IsFolder(generated) ? generated : search.assetsOverride};
    }
    if (found) return found;

    error = "no game data found; looked in";
    for (const std::string& folder : search.installed) error += " " + folder;
    if (search.buildTreeAllowed) error += " " + search.buildAssets;
    else error += " (the build tree is switched off by PIPDASH_NO_BUILD_TREE)";
    error += "; --assets DIR names another copy";
    return std::nullopt;
}

} // namespace pip
