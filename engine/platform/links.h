#pragma once
// Opening a link in the browser or the app that handles it.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// An address worth handing to the system's opener: "https://" (any case)
// and a host, with no blanks or control characters. Anything else (a file
// path, "--help", another scheme) could make the opener do something else
// than show a web page.
bool IsHttpsLink(std::string_view url);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Returns at once; whether anything opened is not knowable on every
    // platform, so there is no result.
    virtual void Open(const std::string& url) = 0;
};

// SDL_OpenURL hands the address to the platform as one argument, never to a
// shell. On desktop Linux it reports success even when nothing can open it.
// Addresses that are not https links are refused with a warning.
class SdlLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override;
};

class RecordingLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

} // namespace eng
