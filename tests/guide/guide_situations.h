#pragma once
// The moments the level guide shows, each reached through the real game from
// a fresh start: what seed and level to start with, whether the bot plays,
// and what input and waiting lead to the picture. The render test checks
// each one and, with PIPDASH_GUIDE_SHOTS set to a folder, saves its picture
// there under `file` (scripts/guide_shots.sh), so the README's pictures are
// the very frames the test checked.
#include <functional>
#include <string>
#include <vector>

#include "tests/guide/guide_run.h"

namespace pip::guide {

struct Situation {
    const char* name;  // the test's name
    const char* file;  // the picture's file name in docs/guide; "" for none
    RunSetup setup;
    // Drives the run to the moment and draws it; false with why set when the
    // moment never came.
    std::function<bool(GuideRun& run, std::string& why)> reach;
};

const std::vector<Situation>& Situations();
const Situation& SituationNamed(const std::string& name);

// Shared lookups of the scene's state.
bool Active(const GuideRun& run, const char* path);
// The picture rectangle (rows from the top) of an interface object's laid-out RectTransform.
struct WindowRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    // A point by fractions of the rectangle, (0,0) its top left.
    glm::vec2 at(float fx, float fy) const { return min + (max - min) * glm::vec2(fx, fy); }
};
bool RectOf(const GuideRun& run, const char* path, WindowRect& out);

} // namespace pip::guide
