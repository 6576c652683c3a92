#pragma once
// Opening a link in the browser or the app that handles it.
#include <string>
#include <vector>

namespace eng {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Returns at once; whether anything opened is not knowable on every
    // platform, so there is no result.
    virtual void Open(const std::string& url) = 0;
};

// SDL_OpenURL hands the address to the platform as one argument, never to a
// shell. On desktop Linux it reports success even when nothing can open it.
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
