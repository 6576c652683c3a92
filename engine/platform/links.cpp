/*
 * Passes an address to the system through SDL once it has an https scheme, the start of a host and
 * no spaces or control characters; refusals and failures are only logged.
 */
#include "engine/platform/links.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

bool IsHttpsLink(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i];
        // Schemes ignore case, so "HTTPS" matches too; folding by hand keeps the locale out of it.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kScheme[i]) return false;
    }
    // The host: at least one character before any path, query or fragment.
    const char first = url[kScheme.size()];
    if (first == '/' || first == '?' || first == '#') return false;
    for (const char c : url) {
        // Where char is signed, UTF-8 bytes would be negative and fail the 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void SdlLinkOpener::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warn("link: no address to open");
        return;
    }
    if (!IsHttpsLink(url)) {
        Log::Warn("link: not an https address, not opened: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warn("link: cannot open " + url + ": " + SDL_GetError());
}

} // namespace eng
