// Which addresses the system opener is given: https pages only.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/links.h"

namespace eng {
namespace {

// The scheme may be in either case but must start at the first character, so a leading space or
// hyphen is refused. Something must stand between the slashes and the next slash or question mark,
// and a space or control character later on refuses the whole address.
TEST(Links, OnlyHttpsAddressesWithAHostCount) {
    const struct {
        const char* url;
        bool https;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.pipdash.game", true},
        {"HtTpS://example.com", true},
        {"https://example.com:8443/a#b", true},
        {"https://", false},
        {"https:/example.com", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHttpsLink(c.url), c.https) << c.url;
}

TEST(Links, TheSystemOpenerRefusesAnythingElseWithAWarning) {
    // Only refused addresses here: an accepted one would start the desktop's browser.
    SdlLinkOpener opener;
    // Each literal becomes a std::string so that it can be joined to the expected message.
    for (const std::string url : {"file:///etc/passwd", "--help", "http://example.com"}) {
        // A new capture for each address, so the one warning counted belongs to this address.
        LogCapture log;
        opener.Open(url);
        EXPECT_EQ(log.Count("link: not an https address, not opened: " + url), 1) << url;
    }
}

} // namespace
} // namespace eng
