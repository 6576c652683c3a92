// Every field kind read from a scene file, and carried over unchanged by a copy
// of the live object.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template.h"
#include "engine/physics/layers.h"
#include "tests/data/test_types.h"

using namespace eng;
using datatest::Counter;
using datatest::Kinds;
using datatest::Rule;

namespace {

class FieldKinds : public ::testing::Test {
protected:
    FieldKinds() : loader(PIPDASH_DATA_FIXTURES "/kinds", assets.library) {}
    void SetUp() override {
        loader.Load(world, 0);
        holder = world.Find("Holder");
        ASSERT_NE(holder, nullptr);
        other = FindRoot("Other"); // inactive: World::Find does not see it
        ASSERT_NE(other, nullptr);
    }
    Object* FindRoot(const std::string& name) {
        for (Object* o : world.RootObjects())
            if (o->name() == name) return o;
        return nullptr;
    }

    datatest::FakeAssets assets;
    SceneLoader loader;
    World world;
    Object* holder = nullptr;
    Object* other = nullptr;
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f);
}

// The values the fixture writes, checked on `k` whose object is `self` (the
// loaded Holder or its copy); child and leaf are of the same tree.
void ExpectFixtureValues(const Kinds& k, Object* self, Object* child, Object* leaf, Object* other) {
    EXPECT_EQ(k.i, -7);
    EXPECT_FLOAT_EQ(k.f, 2.5f);
    EXPECT_DOUBLE_EQ(k.d, 0.1);
    EXPECT_TRUE(k.b);
    EXPECT_EQ(k.s, "h\xc3\xa9llo");
    EXPECT_EQ(k.v2, glm::vec2(1, 2));
    EXPECT_EQ(k.v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(k.v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(k.color, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    ExpectSameRotation(k.rotation, EulerToQuat({10, 20, 30}));
    EXPECT_EQ(k.ints, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(k.words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k.mask, LayerBit(kDefaultLayer) | LayerBit(kGroundLayer));
    EXPECT_EQ(k.rule, Rule::Reverse);
    EXPECT_EQ(k.object.Get(), child);
    ASSERT_EQ(k.objects.size(), 4u);
    EXPECT_EQ(k.objects[0].Get(), other);
    EXPECT_EQ(k.objects[1].Get(), leaf);
    EXPECT_EQ(k.objects[2].Get(), self);
    EXPECT_EQ(k.objects[3].Get(), self);
    ASSERT_TRUE(k.tpl);
    EXPECT_EQ(k.tpl.tpl->name(), "Piece");
    ASSERT_EQ(k.tpls.size(), 2u);
    EXPECT_EQ(k.tpls[0].tpl, k.tpl.tpl) << "a template is parsed once and shared";
    EXPECT_EQ(k.tpls[1].tpl, k.tpl.tpl);
    ASSERT_TRUE(k.clip);
    EXPECT_EQ(k.clip->label, "tap sound");
}

} // namespace

TEST_F(FieldKinds, SceneValuesReadBack) {
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->layer(), kGroundLayer);
    ExpectVec(holder->transform().position(), {1, 2, 3});
    ExpectSameRotation(holder->transform().rotation(), EulerToQuat({0, 90, 0}));
    ExpectVec(holder->transform().localScale(), {2, 2, 2});
    EXPECT_FALSE(other->activeSelf());

    Object* child = holder->FindChild("Child");
    Object* leaf = holder->FindChild("Child/Leaf");
    ASSERT_TRUE(child && leaf);
    const Kinds* k = holder->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    ExpectFixtureValues(*k, holder, child, leaf, other);
    EXPECT_NE(k->clip->path.find("sounds/tap.wav"), std::string::npos);

    // The child's component: an enum by number, a colour as a list without
    // alpha, a mask as a number, an explicit null template.
    const Kinds* ck = child->GetComponent<Kinds>();
    ASSERT_NE(ck, nullptr);
    EXPECT_EQ(ck->rule, Rule::Stop);
    EXPECT_EQ(ck->color, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(ck->mask, 5u);
    EXPECT_FALSE(ck->tpl);
    EXPECT_EQ(ck->clip.asset, k->clip.asset) << "one asset, loaded once, shared";
    EXPECT_EQ(assets.loads.size(), 1u);
    EXPECT_EQ(assets.loads.begin()->second, 1);

    const Counter* c = holder->GetComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kinds.Get(), k);
    const Counter* oc = other->GetComponent<Counter>();
    EXPECT_EQ(c->other.Get(), oc);
    EXPECT_FALSE(oc->enabled());
    EXPECT_EQ(c->executionOrder(), -5);
}

// Every level load builds the parsed scene again: plain values are read from
// the file at the first build and assigned at the later ones. A later build
// must see the file's values, not what play did to an earlier build's.
TEST_F(FieldKinds, ALaterBuildOfTheSceneReadsTheFileAgainNotTheLastBuild) {
    Kinds* first = holder->GetComponent<Kinds>();
    ASSERT_NE(first, nullptr);
    first->i = 99;
    first->s = "changed";
    first->ints.push_back(4);
    first->flags[0] = false;
    first->mask = 0;
    for (Object* root : world.RootObjects()) world.Destroy(root);
    world.FlushDestroyed();

    loader.Load(world, 0);
    Object* again = world.Find("Holder");
    ASSERT_NE(again, nullptr);
    const Kinds* k = again->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    ExpectFixtureValues(*k, again, again->FindChild("Child"), again->FindChild("Child/Leaf"), FindRoot("Other"));
    EXPECT_EQ(again->FindChild("Child")->GetComponent<Kinds>()->mask, 5u);
}

TEST_F(FieldKinds, ButtonsCallOperationsBoundByName) {
    const auto* button = world.Find("Ui")->GetComponent<datatest::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[0].call, "Counter.Press");
    EXPECT_EQ(button->onClick[0].target, "/Holder");
    button->Click();
    button->Click();
    EXPECT_EQ(holder->GetComponent<Counter>()->pressed, 2);
    // Bound to a behaviour that is inactive and disabled: called all the same.
    EXPECT_EQ(other->GetComponent<Counter>()->reset, 2);

    // Once the target is gone the binding does nothing.
    world.Destroy(holder);
    world.FlushDestroyed();
    EXPECT_FALSE(button->onClick[0].component);
    button->Click();
    EXPECT_EQ(other->GetComponent<Counter>()->reset, 3);
}

TEST_F(FieldKinds, LiveCopyCarriesEveryKind) {
    holder->AddComponent<datatest::CodeOnly>();
    Object* copy = Instantiate(world, *holder, glm::vec3(10, 0, 0), EulerToQuat({0, 180, 0}));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, holder);
    EXPECT_EQ(copy->name(), "Holder");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), kGroundLayer);
    ExpectVec(copy->transform().position(), {10, 0, 0});
    ExpectSameRotation(copy->transform().rotation(), EulerToQuat({0, 180, 0}));
    ExpectVec(copy->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(copy->GetComponent<datatest::CodeOnly>(), nullptr) << "unregistered components are not copied";

    Object* child = copy->FindChild("Child");
    Object* leaf = copy->FindChild("Child/Leaf");
    ASSERT_TRUE(child && leaf);
    const Kinds* k = copy->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    ExpectFixtureValues(*k, copy, child, leaf, other);
    EXPECT_EQ(k->clip.asset, holder->GetComponent<Kinds>()->clip.asset);
    EXPECT_EQ(child->GetComponent<Kinds>()->rule, Rule::Stop);

    const Counter* c = copy->GetComponent<Counter>();
    EXPECT_EQ(c->kinds.Get(), k) << "a reference inside the copied tree lands in the copy";
    EXPECT_EQ(c->other.Get(), other->GetComponent<Counter>()) << "one outside keeps its target";
}
