#include "engine/platform/base_path.h"

#include <SDL.h>

namespace eng {

std::string ExecutableFolder() {
    // SDL_GetBasePath works before SDL_Init and answers with a trailing separator.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

} // namespace eng
