#pragma once
// Settings of the build that the game reads but never writes: where its links
// lead and which promo clips it shows. They live in assets/settings.json so a
// build for another store or maker changes data, not code.
#include <string>
#include <vector>

namespace eng {

struct PromoVideo {
    std::string clip; // file name, looked up in the generated video folder
    std::string link; // opened by the promo video's control
};

struct BuildSettings {
    std::string applicationId;   // the store identifier of the game
    std::string storeDetailsUrl; // the store's app-details page, without the query
    std::string facebookUrl;
    std::string instagramUrl;
    std::string twitterUrl;
    std::vector<PromoVideo> promoVideos;

    // The game's own store page: the details page with "id" set to the application id.
    std::string RateUrl() const;
};

struct BuildSettingsResult {
    BuildSettings settings;
    std::string error; // empty when the settings were read; otherwise names the file and the key
    bool Ok() const { return error.empty(); }
};

BuildSettingsResult LoadBuildSettings(const std::string& path);
// The same checks on text already in memory; source names it in messages.
BuildSettingsResult ParseBuildSettings(const std::string& text, const std::string& source);

} // namespace eng
