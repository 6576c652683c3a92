/*
 * Serialises the run's counters as indented JSON and puts them on disk through a temporary file
 * beside the target, renamed over it once complete. A failed write therefore leaves an earlier
 * report as it was.
 */
#include "app/autoplay/run_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace pip {

std::string RunReport::ToJson() const {
    // The ordered variant keeps insertion order, so the assignments below fix the order of keys in
    // the file.
    nlohmann::ordered_json j;
    if (!player.empty()) j["player"] = player;
    j["levels"] = levels;
    j["won"] = won;
    j["lost"] = lost;
    j["lost_reasons"] = lostReasons;
    j["money_total"] = moneyTotal;
    j["frames"] = frames;
    j["simulated_seconds"] = simulatedSeconds;
    j["wall_seconds"] = wallSeconds;
    j["contacts"] = contacts;
    j["finales"] = finales;
    nlohmann::ordered_json played = nlohmann::ordered_json::array();
    for (const auto& [level, outcome] : outcomes) played.push_back({{"level", level}, {"outcome", outcome}});
    j["outcomes"] = played;
    if (!screenChecks.empty()) {
        j["screen_checks"] = screenChecks;
        j["screen_breach"] = screenBreach;
    }
    return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, std::string& error) const {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        // Pushes buffered text out now, so that a full disk shows in the stream's state tested
        // next.
        out.flush();
        if (!out) {
            // Named by the path asked for: the temporary is ours, not the caller's.
            const int why = errno;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            error = "cannot write report " + path + (why != 0 ? std::string(": ") + std::strerror(why) : std::string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write report " + path + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace pip
