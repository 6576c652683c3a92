#pragma once
// What an autoplay run did, written as one JSON object at its end
// (--report FILE). The counters are filled by the level watch and the
// contact observer; the run loop adds frames and times.
#include <map>
#include <string>

namespace pip {

struct RunReport {
    int levels = 0;
    int won = 0;
    int lost = 0;
    std::map<std::string, int> lostReasons; // "fell", "hazard", "gauge", "finale", "abandoned"
    double moneyTotal = 0.0;
    long long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::map<std::string, int> contacts; // the other side's tag -> trigger-contact begins of the Player
    std::map<std::string, int> finales;  // "domino", "character"

    std::string ToJson() const;
    // Written whole to a temporary file first, so a reader never sees half a report.
    bool Write(const std::string& path, std::string& error) const;
};

} // namespace pip
