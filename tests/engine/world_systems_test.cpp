// The world owns the systems it runs and the handle table of its objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

using namespace eng;

namespace {

using Journal = std::vector<std::string>;

// A system that says when it goes; the first one made is also a service, and
// the later ones say whether it is still there when they go.
struct JournalSystem : Subsystem {
    JournalSystem(World& w, Journal& j, std::string n) : world(w), journal(j), name(std::move(n)) {
        world.AddSubsystem(this);
        if (!world.services.Get<JournalSystem>()) world.services.Set<JournalSystem>(this);
    }
    ~JournalSystem() override {
        JournalSystem* first = world.services.Get<JournalSystem>();
        if (first == this) {
            journal.push_back(name + " goes");
            world.services.Set<JournalSystem>(nullptr);
        } else {
            journal.push_back(name + " goes, " + (first ? first->name + " still there" : "the first one gone"));
        }
        world.RemoveSubsystem(this);
    }
    void LateFrame() override { ++lateFrames; }
    World& world;
    Journal& journal;
    std::string name;
    int lateFrames = 0;
};

struct JournalComponent : Component {
    Journal* journal = nullptr;
    void OnDestroy() override { journal->push_back(object().name() + " destroyed"); }
};

} // namespace

TEST(WorldSystems, GoAfterEveryObjectNewestFirstAndLeaveNoObjectBehind) {
    Journal journal;
    {
        World world;
        JournalSystem& first = world.AddSystem<JournalSystem>(journal, "first");
        JournalSystem& second = world.AddSystem<JournalSystem>(journal, "second");
        EXPECT_TRUE(world.objects().empty()) << "a system owned by the world needs no holder object";
        Object* kept = world.CreateObject("Kept");
        world.DontDestroyOnLoad(kept);
        kept->AddComponent<JournalComponent>().journal = &journal;
        world.CreateObject("Scene")->AddComponent<JournalComponent>().journal = &journal;

        RunFrame(world, 1.0f / 60.0f);
        EXPECT_EQ(first.lateFrames, 1) << "an owned system takes part in the frame";
        EXPECT_EQ(second.lateFrames, 1);
        world.LoadSceneNow(0);
        EXPECT_EQ(journal, (Journal{"Scene destroyed"})) << "systems outlive scene loads";
        EXPECT_EQ(world.subsystems().size(), 2u);
    }
    EXPECT_EQ(journal, (Journal{"Scene destroyed", "Kept destroyed", "second goes, first still there", "first goes"}));
}

TEST(WorldSystems, EachWorldResolvesOnlyItsOwnHandlesAndAGoneWorldTakesThemAlong) {
    auto a = std::make_unique<World>();
    World b;
    Object* inA = a->CreateObject("A");
    Object* inB = b.CreateObject("B");
    const Handle<Object> handleA = inA->handle();
    const Handle<Object> handleB = inB->handle();
    EXPECT_EQ(handleA.Get(), inA);
    EXPECT_EQ(handleB.Get(), inB);
    // Fresh tables number alike: the same slot in two worlds, two objects.
    EXPECT_EQ(handleA.Ref().index, handleB.Ref().index);
    EXPECT_EQ(handleA.Ref().generation, handleB.Ref().generation);
    EXPECT_NE(handleA.Ref().table, handleB.Ref().table);
    EXPECT_EQ(a->slots().Get(handleB.Ref()), nullptr) << "one world's table never answers for another's slot";
    EXPECT_EQ(b.slots().Get(handleB.Ref()), inB);

    a.reset();
    EXPECT_FALSE(handleA) << "a handle into a world that is gone reads as empty";
    EXPECT_EQ(handleB.Get(), inB);
    World c; // made where the old world stood: its table is a new one
    Object* inC = c.CreateObject("C");
    EXPECT_FALSE(handleA);
    EXPECT_NE(inC->handle().Ref().table, handleA.Ref().table);
}
