/*
 * Reads animation controllers from JSON and answers the state lookups Animator makes. Parsing
 * collects the states, then the any-state transitions, and only then checks the names that refer
 * to states, so a transition may lead to a state defined further down. Malformed data throws a
 * DataError that says which state or list it came from; the asset loader adds the file path.
 */
#include "engine/anim/animator_controller.h"


#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"

namespace eng {

// Returns the index of the first state with this name, or -1. Animator calls it for the
// transitions it looks at, so the cost grows with the number of states.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::EntryState() const {
    // With no entry named, the first state in the list is the entry. -1 means there is nothing to
    // play, and Animator::Evaluate then leaves the joints alone.
    if (states.empty()) return -1;
    if (entry.empty()) return 0;
    return FindState(entry);
}

namespace {

using Json = nlohmann::json;

std::string Text(const Json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        // An optional key that is absent reads as an empty text, so callers cannot tell it from
        // "". A required key may still hold an empty text; callers that mind must check.
        if (required) throw DataError(where + ": needs \"" + key + "\"");
        return {};
    }
    if (!j.at(key).is_string()) throw DataError(where + ": \"" + key + "\" must be a text");
    return j.at(key).get<std::string>();
}

float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    // Callers pass the field's current value as the fallback, so the defaults live in the structs
    // alone.
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_number()) throw DataError(where + ": \"" + key + "\" must be a number");
    return JsonFloat(j.at(key));
}

AnimatorTransition ReadTransition(const Json& j, const std::string& where) {
    if (!j.is_object()) throw DataError(where + ": a transition must be an object");
    AnimatorTransition t;
    t.to = Text(j, "to", where, true);
    t.duration = Number(j, "duration", t.duration, where);
    t.exitTime = Number(j, "exitTime", t.exitTime, where);
    if (j.contains("canTransitionToSelf")) {
        if (!j.at("canTransitionToSelf").is_boolean())
            throw DataError(where + ": \"canTransitionToSelf\" must be true or false");
        t.canTransitionToSelf = j.at("canTransitionToSelf").get<bool>();
    }
    if (j.contains("when")) {
        const Json& w = j.at("when");
        if (!w.is_array()) throw DataError(where + ": \"when\" must be a list of bool names");
        for (const Json& c : w) {
            // Refusing empty names and a lone "!" here makes name[0] valid below and leaves a name
            // after the "!" is cut off.
            if (!c.is_string() || c.get_ref<const std::string&>().empty() || c.get_ref<const std::string&>() == "!")
                throw DataError(where + ": \"when\" must be a list of bool names (\"Name\" or \"!Name\")");
            std::string name = c.get<std::string>();
            // "!Grounded" becomes IfFalse on "Grounded", and "Grounded" becomes IfTrue.
            if (name[0] == '!') t.conditions.push_back({name.substr(1), ConditionMode::IfFalse});
            else t.conditions.push_back({name, ConditionMode::IfTrue});
        }
    }
    if (j.contains("trigger")) {
        const std::string trigger = Text(j, "trigger", where, true);
        if (trigger.empty()) throw DataError(where + ": \"trigger\" must name a trigger");
        // Joins the same list as the bools, so Animator::Holds wants the trigger and every "when"
        // entry together. With neither key the list is empty and the transition can leave only by
        // its exit time.
        t.conditions.push_back({trigger, ConditionMode::Trigger});
    }
    return t;
}

} // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& j) {
    if (!j.is_object()) throw DataError("an animator controller must be an object");
    auto c = std::make_shared<AnimatorController>();
    c->entry = Text(j, "entry", "animator controller", false);
    if (!j.contains("states") || !j.at("states").is_array() || j.at("states").empty())
        throw DataError("an animator controller needs a list of \"states\"");
    for (const Json& s : j.at("states")) {
        // The name is not known yet, so early errors give the position counted from 0: the third
        // state is "state 2".
        const std::string where = "state " + std::to_string(c->states.size());
        if (!s.is_object()) throw DataError(where + ": must be an object");
        AnimatorState st;
        st.name = Text(s, "name", where, true);
        const std::string named = "state \"" + st.name + "\"";
        // Checked before the state is added, or it would find itself. Names must be unique because
        // FindState stops at the first match.
        if (c->FindState(st.name) >= 0) throw DataError(named + " is defined twice");
        st.clip = Text(s, "clip", named, false);
        // A missing or empty clip falls back to the state's name, so a state named "Run" plays the
        // clip "Run".
        if (st.clip.empty()) st.clip = st.name;
        st.speed = Number(s, "speed", st.speed, named);
        if (s.contains("transitions")) {
            if (!s.at("transitions").is_array()) throw DataError(named + ": \"transitions\" must be a list");
            for (const Json& t : s.at("transitions")) st.transitions.push_back(ReadTransition(t, named));
        }
        c->states.push_back(std::move(st));
    }
    if (j.contains("anyState")) {
        if (!j.at("anyState").is_array()) throw DataError("\"anyState\" must be a list");
        for (const Json& t : j.at("anyState")) c->anyState.push_back(ReadTransition(t, "anyState"));
    }
    // Every name is checked once here, so evaluation never meets a dangling one.
    if (!c->entry.empty() && c->FindState(c->entry) < 0) throw DataError("entry state \"" + c->entry + "\" does not exist");
    // Covers state names only. Clip and parameter names are not checked: in Animator an unknown
    // clip gives the default pose and a bool never set reads as false.
    auto check = [&](const AnimatorTransition& t, const std::string& from) {
        if (c->FindState(t.to) < 0) throw DataError(from + ": a transition leads to unknown state \"" + t.to + "\"");
    };
    for (const auto& s : c->states)
        for (const auto& t : s.transitions) check(t, "state \"" + s.name + "\"");
    for (const auto& t : c->anyState) check(t, "anyState");
    return c;
}

void RegisterAnimatorControllerLoader(AssetLibrary& library) {
    library.RegisterLoader<AnimatorController>("animator", [](const std::string& path, const Json& entry) {
        // An empty path means the controller is written inline in the library entry itself.
        if (path.empty()) return ParseAnimatorController(entry);
        // Read like every data file: located errors, nesting checked first.
        const Json j = ReadJsonFile(path);
        try {
            return ParseAnimatorController(j);
        } catch (DataError& e) {
            // Adds the path to the caught error and throws that same object on, so the message
            // about the state is kept.
            e.InFile(path);
            throw;
        }
    });
}

} // namespace eng
