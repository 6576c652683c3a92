#include "app/autoplay/run_report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace pip {

std::string RunReport::ToJson() const {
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
        out.flush();
        if (!out) {
            error = "cannot write report " + temp;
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
