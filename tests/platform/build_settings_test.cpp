/*
 * Checks that complete settings load and that faulty ones come back as a failed result whose error
 * names the source and the key at fault. A valid JSON object is the base: the error table spoils
 * fresh copies of it, dumps each to text and parses that under a given file name. The real
 * settings are loaded from the assets folder, so a bad edit to them fails here too.
 */
#include "engine/platform/build_settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

json GoodSettings() {
    return {{"applicationId", "com.pipdash.game"},
            {"storeDetailsUrl", "https://play.example.com/store/apps/details"},
            {"facebookUrl", "https://facebook.example.com/maker/videos"},
            {"instagramUrl", "https://instagram.example.com/maker/?hl=en"},
            {"twitterUrl", "https://twitter.example.com/maker"},
            {"promoVideos", json::array({{{"clip", "a.mp4"}, {"link", "https://play.example.com/a"}}})}};
}

TEST(BuildSettings, TheShippedFileIsComplete) {
    auto result = eng::LoadBuildSettings(PIPDASH_ASSETS_DIR "/settings.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& s = result.settings;
    // The shipped store URL has no query yet, so the id must be joined with "?".
    EXPECT_EQ(s.RateUrl(), "https://play.example.com/store/apps/details?id=" + s.applicationId);
    EXPECT_NE(s.instagramUrl.find("hl=en"), std::string::npos);
    EXPECT_FALSE(s.promoVideos.empty());
}

TEST(BuildSettings, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* what;
        json settings;
        const char* expected;
    };
    std::vector<Case> cases;
    json missing = GoodSettings();
    missing.erase("twitterUrl");
    cases.push_back({"missing key", missing, "missing key \"twitterUrl\""});
    json wrongType = GoodSettings();
    wrongType["applicationId"] = 42;
    cases.push_back({"number for text", wrongType, "\"applicationId\" must be a non-empty string"});
    json noVideos = GoodSettings();
    noVideos["promoVideos"] = json::array();
    cases.push_back({"empty promo list", noVideos, "\"promoVideos\" must be a non-empty list"});
    json videoWithoutLink = GoodSettings();
    // The good list already holds one video, so this one lands at index 1, the index the expected
    // key path must show.
    videoWithoutLink["promoVideos"].push_back({{"clip", "b.mp4"}});
    cases.push_back({"promo without link", videoWithoutLink, "missing key \"promoVideos[1].link\""});
    cases.push_back({"array root", json::array(), "the top level must be an object"});

    for (const auto& c : cases) {
        auto result = eng::ParseBuildSettings(c.settings.dump(), "settings.json");
        EXPECT_FALSE(result.Ok()) << c.what;
        // Searching backwards from position 0 can match only at the start, so this demands the
        // file name as a prefix.
        EXPECT_EQ(result.error.rfind("settings.json: ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << ": " << result.error;
    }
    // JSON cut off after the colon must give a failed result, not an exception.
    EXPECT_FALSE(eng::ParseBuildSettings("{\"applicationId\": ", "x.json").Ok());
    EXPECT_NE(eng::LoadBuildSettings("/nonexistent/settings.json").error.find("/nonexistent/settings.json"),
              std::string::npos);
}

TEST(BuildSettings, RateUrlKeepsAnExistingQuery) {
    auto result = eng::ParseBuildSettings(GoodSettings().dump(), "settings.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto settings = result.settings;
    // With "hl=en" already in the query, the id must follow "&", not a second "?".
    settings.storeDetailsUrl = "https://store.example.com/details?hl=en";
    EXPECT_EQ(settings.RateUrl(), "https://store.example.com/details?hl=en&id=com.pipdash.game");
}

} // namespace
