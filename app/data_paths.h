#pragma once
// Where the game's data is. The one place that decides it, in this order:
//   1. --assets DIR for the scene, templates and settings;
//   2. the installed copy beside the executable (EXE/../share/pipdash, which
//      holds the assets and the generated sounds and clips in one folder);
//   3. the build tree (the source folder's assets and the build's generated
//      folder, compiled in), unless PIPDASH_NO_BUILD_TREE is set, so a test
//      can prove an installed copy stands alone.
// A port whose data lives elsewhere (a browser's preloaded files) adds its
// folder to `installed`.
#include <optional>
#include <string>
#include <vector>

#include "app/game_host.h"

namespace pip {

struct DataSearch {
    std::string assetsOverride;          // --assets DIR, or empty
    std::vector<std::string> installed;  // folders holding the whole installed data, first match wins
    bool buildTreeAllowed = true;
    std::string buildAssets;             // the source folder's assets
    std::string buildGenerated;          // the build's generated sounds and clips
};

// The search a normal start makes: installed folders relative to the
// executable's own folder, the build tree as compiled in, the environment's
// switch.
DataSearch DefaultDataSearch(const std::string& assetsOverride, const std::string& executableFolder);

// The folders to load from, or nullopt with `error` naming every place looked at.
std::optional<HostPaths> LocateData(const DataSearch& search, std::string& error);

} // namespace pip
