#pragma once
// The "feedback" asset kind of the asset library: a feedback set given in its
// own file (under assets/feedback/) or in the manifest entry itself.
//
//   "death":   {"kind": "feedback", "file": "feedback/death.json"}
//   "success": {"kind": "feedback", "pattern": [30]}
//
// A set (the file, or the entry without "kind"):
//   {"name": "death",                  optional; default: the file's name
//    "pattern": [60, {"ms": 40, "intensity": 0}, {"ms": 120, "intensity": 0.6}],
//    "shake": {"amplitude": 0.4, "duration": 0.3},
//    "flash": {"color": [1, 0.2, 0.2, 0.6], "duration": 0.25}}
// A bare number in the pattern is a step of that many milliseconds at full
// intensity; intensity 0 is a pause. Durations are seconds of real time;
// colours are [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB[AA]". Unknown keys
// are errors, so a misspelt one does not silently drop a part of the set.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/haptics.h"

namespace eng {

class AssetLibrary;

// Throws DataError naming the key at fault ("pattern[1].intensity").
FeedbackSet ParseFeedbackSet(const nlohmann::json& set, const std::string& name);
// path empty: the set is the entry itself. Throws DataError.
std::shared_ptr<FeedbackSet> LoadFeedbackAsset(const std::string& path, const nlohmann::json& entry);
void RegisterFeedbackLoader(AssetLibrary& library);

} // namespace eng
