// Controllers read from data: what a good file gives, and what a bad one says.
#include "engine/anim/animator_controller.h"
#include "engine/data/data_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Hands short JSON texts to ParseAnimatorController and checks what comes back. A sound text gives
// a controller with left-out fields filled in and with "when" and "trigger" merged into one list
// of conditions per transition. A damaged text must throw a DataError whose words name the fault.
// No Animator is stepped here, so only the parsed data is tested.
TEST(AnimatorControllerData, ReadsStatesTransitionsAndConditions) {
    auto c = ParseAnimatorController(nlohmann::json::parse(R"({
      "states": [{"name": "Idle"},
                 {"name": "Run", "clip": "Run", "speed": 1.5,
                  "transitions": [{"to": "Idle", "when": ["!Run", "Calm"], "duration": 0.4, "exitTime": 1}]}],
      "anyState": [{"to": "Run", "trigger": "Run", "when": ["Awake"]}]})"));
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_EQ(c->EntryState(), 0) << "without an entry, the first state";
    EXPECT_EQ(c->states[0].clip, "Idle") << "a state without a clip plays the clip of its name";
    EXPECT_FLOAT_EQ(c->states[1].speed, 1.5f);
    const AnimatorTransition& back = c->states[1].transitions.at(0);
    EXPECT_EQ(back.to, "Idle");
    ASSERT_EQ(back.conditions.size(), 2u);
    // The leading "!" is taken off the name and kept as the mode, so "!Run" becomes parameter Run
    // with IfFalse.
    EXPECT_EQ(back.conditions[0].parameter, "Run");
    EXPECT_EQ(back.conditions[0].mode, ConditionMode::IfFalse);
    EXPECT_EQ(back.conditions[1].mode, ConditionMode::IfTrue);
    EXPECT_FLOAT_EQ(back.duration, 0.4f);
    EXPECT_FLOAT_EQ(back.exitTime, 1.0f);
    // The trigger joins the same list behind the entries of "when": index 0 is Awake, index 1 the
    // trigger Run.
    ASSERT_EQ(c->anyState.at(0).conditions.size(), 2u);
    EXPECT_EQ(c->anyState[0].conditions[1].mode, ConditionMode::Trigger);
}

// Each text in the table is well-formed JSON, so the error has to come from the controller's
// checks and not from the JSON parser.
TEST(AnimatorControllerData, DamagedControllersSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"([])", "must be an object"},
        {R"({"states": []})", "needs a list of \"states\""},
        {R"({"states": [{"clip": "Run"}]})", "state 0: needs \"name\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state \"A\" is defined twice"},
        {R"({"entry": "B", "states": [{"name": "A"}]})", "entry state \"B\" does not exist"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})", "unknown state \"B\""},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "when": "Run"}]})", "\"when\" must be a list"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "when": [""]}]})", "\"when\" must be a list"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "\"speed\" must be a number"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "trigger": 3}]})", "\"trigger\" must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseAnimatorController(nlohmann::json::parse(c.json));
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace eng
