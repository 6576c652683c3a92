/*
 * Chooses where saved data goes by trying three sources in order: a non-empty override, the user
 * folder from SDL, then a fixed name under the working directory. Only the last choice is logged.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kOrganisation = "pipdash";
constexpr const char* kApplication = "pipdash";
constexpr const char* kFallbackFolder = "pipdash-data";

// Stops at one character, so the root "/" stays "/" instead of becoming empty.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

std::string ResolveDataFolder(const std::optional<std::string>& overrideFolder) {
    if (overrideFolder && !overrideFolder->empty()) {
        std::error_code ec;
        fs::create_directories(*overrideFolder, ec);
        // An override that cannot be made is still honoured: the preference
        // store then keeps values in memory and says so itself.
        return WithoutTrailingSeparator(*overrideFolder);
    }
    if (char* pref = SDL_GetPrefPath(kOrganisation, kApplication)) {
        std::string folder = WithoutTrailingSeparator(pref);
        // SDL allocated this string, so it is released here, after the copy into folder.
        SDL_free(pref);
        return folder;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    // If the working directory cannot be read, the bare relative name is used.
    std::string fallback = ec ? std::string(kFallbackFolder) : (here / kFallbackFolder).string();
    fs::create_directories(fallback, ec);
    Log::Warn(std::string("no user data folder (") + SDL_GetError() + "); saving to " + fallback);
    return fallback;
}

} // namespace eng
