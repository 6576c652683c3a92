// Component look-ups by type read a per-type table of class ids and offsets
// after the first cast; these check the table against dynamic_cast itself,
// including classes whose Component base is not at their start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

using namespace eng;

namespace {

struct Plain : Component {};
struct Mover : Behaviour {};
struct FastMover : Mover {};
// A non-component base first: the Component part sits past it, so a pointer
// to the whole differs from the Component pointer the object keeps.
struct Extra {
    virtual ~Extra() = default;
    double pad[5] = {};
};
struct Mixed : Extra, Behaviour {};
struct MixedMore : Mixed {};
struct NeverAttached : Behaviour {};

template <class T>
void ExpectSameAsCast(Component* c) {
    T* expected = dynamic_cast<T*>(c);
    // Twice: the first look-up learns the class, the second reads the table.
    EXPECT_EQ(ComponentCast<T>(c, c->concreteTypeId()), expected);
    EXPECT_EQ(ComponentCast<T>(c, c->concreteTypeId()), expected);
}

} // namespace

TEST(ComponentCast, AgreesWithDynamicCastForEveryClassAndQuery) {
    World world;
    std::vector<Component*> all;
    for (int copy = 0; copy < 2; ++copy) { // a second object of each class reads what the first taught
        Object* o = world.CreateObject("o");
        all.push_back(&o->AddComponent<Plain>());
        all.push_back(&o->AddComponent<Mover>());
        all.push_back(&o->AddComponent<FastMover>());
        all.push_back(&o->AddComponent<Mixed>());
        all.push_back(&o->AddComponent<MixedMore>());
    }
    for (Component* c : all) {
        ASSERT_GE(c->concreteTypeId(), 0);
        ExpectSameAsCast<Component>(c);
        ExpectSameAsCast<Behaviour>(c);
        ExpectSameAsCast<Plain>(c);
        ExpectSameAsCast<Mover>(c);
        ExpectSameAsCast<FastMover>(c);
        ExpectSameAsCast<Mixed>(c);
        ExpectSameAsCast<MixedMore>(c);
        ExpectSameAsCast<Extra>(c);
        ExpectSameAsCast<NeverAttached>(c);
    }
    // One id per class, shared by its objects.
    EXPECT_EQ(all[0]->concreteTypeId(), all[5]->concreteTypeId());
    EXPECT_NE(all[3]->concreteTypeId(), all[4]->concreteTypeId());
}

TEST(ComponentCast, GetComponentFindsOffsetBasesAndSkipsOthers) {
    World world;
    Object* o = world.CreateObject("o");
    o->AddComponent<Plain>();
    MixedMore& mm = o->AddComponent<MixedMore>();
    Mover& m = o->AddComponent<Mover>();
    FastMover& fm = o->AddComponent<FastMover>();

    // Asked in both orders of first use, before and after the table knows the class.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<Mixed>(), static_cast<Mixed*>(&mm));
        EXPECT_EQ(o->GetComponent<Extra>(), static_cast<Extra*>(&mm));
        EXPECT_EQ(o->GetComponent<MixedMore>(), &mm);
        EXPECT_EQ(o->GetComponent<Mover>(), &m);
        EXPECT_EQ(o->GetComponent<FastMover>(), &fm);
        EXPECT_EQ(o->GetComponent<NeverAttached>(), nullptr);
        EXPECT_EQ(o->GetComponents<Mover>(), (std::vector<Mover*>{&m, &fm}));
        EXPECT_EQ(o->GetComponents<Behaviour>().size(), 3u);
        std::vector<Mover*> visited;
        o->ForEachComponent<Mover>([&](Mover& each) { visited.push_back(&each); });
        EXPECT_EQ(visited, o->GetComponents<Mover>());
        std::vector<Extra*> extras;
        o->ForEachComponent<Extra>([&](Extra& each) { extras.push_back(&each); });
        EXPECT_EQ(extras, (std::vector<Extra*>{static_cast<Extra*>(&mm)}));
    }
}

TEST(ComponentCast, ComponentNotYetAttachedIsCastDirectly) {
    MixedMore loose;
    EXPECT_EQ(loose.concreteTypeId(), -1);
    Component* c = &loose;
    EXPECT_EQ(ComponentCast<Mixed>(c, c->concreteTypeId()), static_cast<Mixed*>(&loose));
    EXPECT_EQ(ComponentCast<Plain>(c, c->concreteTypeId()), nullptr);
}
