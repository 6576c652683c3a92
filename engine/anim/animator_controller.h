#pragma once
// An animation controller as data: states, each playing one procedural clip,
// and transitions between them on bool and trigger parameters. Shared by
// every Animator that uses it; an Animator keeps its own parameters and state.
//
// JSON (an asset of kind "animator", from a file or written inline in the entry):
//   {"entry": "Idle",
//    "states": [{"name": "Idle", "clip": "Idle"},
//               {"name": "Run", "clip": "Run", "speed": 1.2,
//                "transitions": [{"to": "Think", "when": ["Think"]}]},
//               {"name": "Think", "clip": "Think",
//                "transitions": [{"to": "Run", "when": ["!Think"], "duration": 0.3}]}],
//    "anyState": [{"to": "Run", "trigger": "Run"}, {"to": "Fall", "when": ["Falling"]}]}
// "when" lists bools that must be true ("Name") or false ("!Name"); "trigger"
// names a trigger that must be set (and is used up when the transition is
// taken). All conditions of a transition must hold. "duration" is the
// cross-fade in seconds (default 0.2); "exitTime" (seconds in the state) makes
// a transition wait for it, and one without conditions leaves then.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class AssetLibrary;

enum class ConditionMode : unsigned char {
    IfTrue,  // a bool is true
    IfFalse, // a bool is false
    Trigger, // a trigger is set; taking the transition clears it
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IfTrue;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.2f;
    float exitTime = -1.0f; // below 0: no wait
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string clip; // a procedural clip (procedural_clips.h); unknown names hold the rest pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string entry; // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState; // checked before the current state's own

    // -1 when there is no such state.
    int FindState(const std::string& name) const;
    int EntryState() const;
};

// Throws DataError naming what is wrong (a transition to an unknown state, a
// condition that is not a text, ...).
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& j);
// The "animator" asset kind: "file" names a JSON file, or the entry itself holds the controller.
void RegisterAnimatorControllerLoader(AssetLibrary& library);

} // namespace eng
