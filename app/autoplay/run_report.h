#pragma once
// What an autoplay run did, written as one JSON object at its end
// (--report FILE). The counters are filled by the level watch and the
// contact observer; the run loop adds frames and times.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pip {

struct RunReport {
    int levels = 0;
    int won = 0;
    int lost = 0;
    std::string player; // the bot's kind of player ("" without the bot)
    std::map<std::string, int> lostReasons; // "fell", "hazard", "gauge", "finale", "runner out of view", "abandoned"
    double moneyTotal = 0.0;
    long long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::map<std::string, int> contacts; // the other side's tag -> trigger-contact begins of the Player
    std::map<std::string, int> finales;  // "domino", "character"
    // Each level played, in order: its number and "won" or the reason it was lost.
    std::vector<std::pair<int, std::string>> outcomes;
    // With --check-screen: frames each screen check was made on, and the
    // first breach ("" when none).
    std::map<std::string, long long> screenChecks;
    std::string screenBreach;

    std::string ToJson() const;
    // Written whole to a temporary file first, so a reader never sees half a report.
    bool Write(const std::string& path, std::string& error) const;
};

} // namespace pip
