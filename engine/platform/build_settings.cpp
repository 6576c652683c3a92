/*
 * Reads JSON build settings into a BuildSettings, or gives one message that names the source and
 * the problem. Loading turns the file into text and hands it to the parser, which checks nesting,
 * syntax and the top-level type before looking up keys. One Reader carries the first error through
 * the lookups, and once it is set the later ones return empty strings. Settings can be partly
 * filled on failure, so they count only when Ok() is true.
 */
#include "engine/platform/build_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_nesting.h"

namespace eng {
using nlohmann::json;

namespace {

// Collects the first problem only: one clear message beats a cascade caused
// by the same missing section.
struct Reader {
    // Held by reference, so a Reader must not outlive the string it was built with.
    const std::string& source;
    std::string error;

    // The where prefix only shapes the message: "promoVideos[1]." with key "link" is reported as
    // "promoVideos[1].link". An empty string counts as an error, just as a missing key does.
    std::string Text(const json& object, const std::string& key, const std::string& where) {
        if (!error.empty()) return {};
        auto it = object.find(key);
        if (it == object.end()) {
            error = source + ": missing key \"" + where + key + "\"";
            return {};
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = source + ": key \"" + where + key + "\" must be a non-empty string";
            return {};
        }
        return it->get<std::string>();
    }
};

} // namespace

std::string BuildSettings::RateUrl() const {
    // With id "a.b", "details" becomes "details?id=a.b", while "details?hl=en" already has a query
    // and becomes "details?hl=en&id=a.b".
    return storeDetailsUrl + (storeDetailsUrl.find('?') == std::string::npos ? "?id=" : "&id=") + applicationId;
}

BuildSettingsResult ParseBuildSettings(const std::string& text, const std::string& source) {
    BuildSettingsResult result;
    // Runs on the raw text, before json::parse, so input nested too deeply is turned away without
    // being parsed.
    if (auto deep = FindJsonNestingBeyond(text)) {
        result.error = source + ": " + deep->Describe();
        return result;
    }
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        result.error = source + ": not valid JSON";
        return result;
    }
    if (!root.is_object()) {
        result.error = source + ": the top level must be an object";
        return result;
    }
    Reader read{source, {}};
    BuildSettings& s = result.settings;
    s.applicationId = read.Text(root, "applicationId", "");
    s.storeDetailsUrl = read.Text(root, "storeDetailsUrl", "");
    s.facebookUrl = read.Text(root, "facebookUrl", "");
    s.instagramUrl = read.Text(root, "instagramUrl", "");
    s.twitterUrl = read.Text(root, "twitterUrl", "");
    // Skipped after an earlier failure, because the assignments below would replace the first
    // error with a later one.
    if (read.error.empty()) {
        auto videos = root.find("promoVideos");
        if (videos == root.end()) {
            read.error = source + ": missing key \"promoVideos\"";
        } else if (!videos->is_array() || videos->empty()) {
            // The interface draws one clip at random each load: an empty list
            // would leave it nothing to draw from.
            read.error = source + ": key \"promoVideos\" must be a non-empty list";
        } else {
            for (size_t i = 0; i < videos->size() && read.error.empty(); ++i) {
                const json& entry = (*videos)[i];
                std::string where = "promoVideos[" + std::to_string(i) + "].";
                if (!entry.is_object()) {
                    read.error = source + ": \"promoVideos[" + std::to_string(i) + "]\" must be an object";
                    break;
                }
                PromoVideo video;
                video.clip = read.Text(entry, "clip", where);
                video.link = read.Text(entry, "link", where);
                s.promoVideos.push_back(std::move(video));
            }
        }
    }
    result.error = read.error;
    return result;
}

BuildSettingsResult LoadBuildSettings(const std::string& path) {
    std::error_code ec;
    // A missing path passes this test and is reported by the open below; a folder is caught here,
    // since some systems let a stream open one.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        BuildSettingsResult result;
        result.error = path + ": not a regular file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        BuildSettingsResult result;
        result.error = path + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseBuildSettings(text.str(), path);
}

} // namespace eng
