// The scene names of the character's fields: a template sets them as the
// shipped scene does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "game/character/character_control.h"
#include "tests/game_character/test_templates.h"

namespace pip {
namespace {

// Writes a one-component player template as JSON, instantiates it in a bare world and reads the
// component's public fields back, so each key is checked against the member it should fill.
TEST(CharacterData, TheSceneSetsTheCharactersFieldsByName) {
    test::TestTemplates templates;
    const nlohmann::json player{
        {"name", "Player"},
        {"components", nlohmann::json::array({{{"type", "CharacterControl"},
                                               {"isBot", true},
                                               {"canMove", false},
                                               {"maxCoins", 15},
                                               {"canRotate", false},
                                               {"levelScore", 4.5},
                                               {"coinsTemplate", "Coin"},
                                               {"ConfettiPatricle", "Confetti"}}})}};
    templates.Coin();
    templates.Confetti();
    eng::World world;
    eng::Object* o = eng::Instantiate(world, templates.Write("Player", player));
    // ASSERT leaves the test here on null, before the pointer is dereferenced for its component.
    ASSERT_NE(o, nullptr);
    const CharacterControl* cc = o->GetComponent<CharacterControl>();
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->isBot);
    EXPECT_FALSE(cc->canMove);
    EXPECT_EQ(cc->maxCoins, 15);
    EXPECT_FALSE(cc->canRotate);
    EXPECT_DOUBLE_EQ(cc->levelScore, 4.5);
    // Template references are compared by name, the same string the JSON gave.
    EXPECT_EQ(cc->coinsTemplate.name, "Coin");
    EXPECT_EQ(cc->ConfettiPatricle.name, "Confetti");
}

} // namespace
} // namespace pip
