#include "engine/platform/links.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

void SdlLinkOpener::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warn("link: no address to open");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warn("link: cannot open " + url + ": " + SDL_GetError());
}

} // namespace eng
