#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

using namespace eng;

namespace {

// Records its lifecycle calls into a shared journal.
struct Probe : Behaviour {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    int order = 0;
    std::function<void(Probe&)> onUpdate;
    Probe(std::vector<std::string>* j, std::string i, int o = 0) : journal(j), id(std::move(i)), order(o) {
        SetTypeInfo("Probe", o);
    }
    void Log(const char* what) { if (journal) journal->push_back(id + ":" + what); }
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update() override { Log("update"); if (onUpdate) onUpdate(*this); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
};

int CountOf(const std::vector<std::string>& j, const std::string& entry) {
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

} // namespace

TEST(Objects, LifecycleOrderAndStartByExecutionOrder) {
    std::vector<std::string> j; // outlives the world, whose teardown still journals
    World w;
    Object* a = w.CreateObject("a");
    a->AddComponent<Probe>(&j, "late", 10);
    Object* b = w.CreateObject("b");
    b->AddComponent<Probe>(&j, "early", -10);
    EXPECT_EQ(j, (std::vector<std::string>{"late:awake", "late:enable", "early:awake", "early:enable"}));
    j.clear();
    RunFrame(w, 1 / 60.f);
    // First frames run by execution order, before any frame step.
    EXPECT_EQ(j, (std::vector<std::string>{"early:start", "late:start", "early:update", "late:update"}));
}

// Behaviours that keep a phase's empty hook leave that phase's walk after
// their first frame; those that have it keep their order in it, whatever
// joins or goes around them, and one that gets the phase only through a
// class in between still gets it.
TEST(Objects, PhaseWalksKeepOnlyBehavioursWithThePhaseInOrder) {
    struct LateOnly : Behaviour {
        std::vector<std::string>* journal = nullptr;
        std::string id;
        void LateUpdate() override { journal->push_back(id + ":late"); }
    };
    struct Both : LateOnly {
        void Update() override { journal->push_back(id + ":update"); }
    };
    struct FixedOnly : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void FixedUpdate() override { journal->push_back("fixed"); }
    };
    std::vector<std::string> j;
    World w;
    auto add = [&](auto& b, const char* id) {
        b.journal = &j;
        b.id = id;
    };
    add(w.CreateObject("a")->AddComponent<LateOnly>(), "a");
    add(w.CreateObject("b")->AddComponent<Both>(), "b");
    w.CreateObject("f")->AddComponent<FixedOnly>().journal = &j;
    Object* p = w.CreateObject("p");
    p->AddComponent<Probe>(&j, "p");
    const std::vector<std::string> frame{"fixed", "b:update", "p:update", "a:late", "b:late"};
    w.time.fixedDeltaTime = 1 / 60.f;
    for (int i = 0; i < 3; ++i) {
        j.clear();
        RunFrame(w, 1 / 60.f);
        std::erase(j, "p:start");
        EXPECT_EQ(j, frame) << "frame " << i;
    }
    // One joins in front of the others' execution order, one goes.
    w.CreateObject("c")->AddComponent<Probe>(&j, "c", -5);
    w.Destroy(p);
    RunFrame(w, 1 / 60.f);
    j.clear();
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(j, (std::vector<std::string>{"fixed", "c:update", "b:update", "a:late", "b:late"}));
}

// Behaviours on objects inactive from the start are in no walk until they
// start; once their objects come on, they run in their place by execution
// order and creation, whether or not anything joined the world that frame.
TEST(Objects, BehavioursStartedLateRunInTheirPlace) {
    std::vector<std::string> j;
    World w;
    auto probe = [&](const char* id, int order, bool active) {
        Object* o = w.CreateObject(id);
        o->SetActive(active);
        o->AddComponent<Probe>(&j, id, order);
        return o;
    };
    Object* u = probe("u", 0, false); // made before x, same order
    probe("x", 0, true);
    Object* y = probe("y", -5, false);
    Object* z = probe("z", 5, false);
    auto updates = [&] {
        j.clear();
        RunFrame(w, 1 / 60.f);
        std::vector<std::string> only;
        for (const std::string& e : j)
            if (e.ends_with(":update")) only.push_back(e);
        return only;
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"x:update"}));
    y->SetActive(true);
    u->SetActive(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"y:update", "u:update", "x:update"}));
    // Brought on in a frame where another behaviour joins as well.
    z->SetActive(true);
    probe("n", 7, true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"y:update", "u:update", "x:update", "z:update", "n:update"}));
    // Off again and on again: passed over, then back in its place.
    u->SetActive(false);
    EXPECT_EQ(updates(), (std::vector<std::string>{"y:update", "x:update", "z:update", "n:update"}));
    u->SetActive(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"y:update", "u:update", "x:update", "z:update", "n:update"}));
}

TEST(Objects, HandleReadsEmptyAfterDeferredDestroy) {
    World w;
    Object* o = w.CreateObject("o");
    Object* child = w.CreateObject("child", o);
    auto& p = child->AddComponent<Probe>(nullptr, "p");
    Handle<Object> ho(o), hc(child);
    Handle<Probe> hp(&p);
    w.Destroy(o);
    EXPECT_TRUE(ho) << "destroy is deferred to the end of the frame";
    EXPECT_EQ(w.Find("o"), nullptr) << "but lookups no longer see it";
    RunFrame(w, 1 / 60.f);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_FALSE(hp) << "component handles go too";
    // A new object reusing the slot must not revive the old handle.
    Object* n = w.CreateObject("n");
    EXPECT_FALSE(ho);
    EXPECT_EQ(Handle<Object>(n).Get(), n);
}

TEST(Objects, DestroyDuringIterationIsSafe) {
    std::vector<std::string> j; // outlives the world, whose teardown still journals
    World w;
    std::vector<Object*> objs;
    for (int i = 0; i < 5; ++i) {
        objs.push_back(w.CreateObject("o" + std::to_string(i)));
        objs.back()->AddComponent<Probe>(&j, std::to_string(i));
    }
    // The first behaviour destroys all others and creates a new one mid-frame.
    objs[0]->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
        for (size_t i = 1; i < objs.size(); ++i) w.Destroy(objs[i]);
        Object* fresh = w.CreateObject("fresh");
        fresh->AddComponent<Probe>(&j, "fresh");
        self.onUpdate = nullptr;
    };
    RunFrame(w, 1 / 60.f);
    // Destroyed objects still get this frame (destroy is deferred), then vanish.
    EXPECT_EQ(CountOf(j, "4:update"), 1);
    EXPECT_EQ(CountOf(j, "4:destroy"), 1);
    EXPECT_EQ(CountOf(j, "fresh:update"), 0) << "a new behaviour starts next frame";
    j.clear();
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(CountOf(j, "4:update"), 0);
    EXPECT_EQ(CountOf(j, "fresh:start"), 1);
    EXPECT_EQ(CountOf(j, "fresh:update"), 1);
    EXPECT_EQ(w.objects().size(), 2u);
}

TEST(Objects, ActivationDrivesEnableDisableAndLateAwake) {
    std::vector<std::string> j; // outlives the world, whose teardown still journals
    World w;
    Object* parent = w.CreateObject("parent");
    parent->SetActive(false);
    Object* child = w.CreateObject("child", parent);
    child->AddComponent<Probe>(&j, "c");
    EXPECT_TRUE(j.empty()) << "no Awake while inactive in the hierarchy";
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable"}));
    j.clear();
    parent->SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"c:disable"}));
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(CountOf(j, "c:start"), 0) << "start waits for activity";
    parent->SetActive(true);
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(CountOf(j, "c:start"), 1);
}

// activeInHierarchy is cached: after every change each object is read again
// with the caches warm from the step before, and compared with a walk up the
// parents done here. Tree: a > b > c, d > e, f alone; two worlds share the
// cache's stamp.
TEST(Objects, CachedActivityFollowsEveryActivationAndReparenting) {
    World w, other;
    Object* a = w.CreateObject("a");
    Object* b = w.CreateObject("b", a);
    Object* c = w.CreateObject("c", b);
    Object* d = w.CreateObject("d");
    Object* e = w.CreateObject("e", d);
    Object* f = other.CreateObject("f");
    Object* all[] = {a, b, c, d, e, f};
    auto walked = [](const Object* o) {
        for (; o; o = o->parent())
            if (!o->activeSelf()) return false;
        return true;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"root off", [&] { a->SetActive(false); }},
        {"middle off under an inactive root", [&] { b->SetActive(false); }},
        {"root on, middle still off", [&] { a->SetActive(true); }},
        {"leaf moved under the active tree", [&] { c->transform().SetParent(&e->transform()); }},
        {"that tree's root off", [&] { d->SetActive(false); }},
        {"leaf taken to the root", [&] { c->transform().SetParent(nullptr); }},
        {"inactive tree put under the other", [&] { d->transform().SetParent(&a->transform()); }},
        {"it comes on under an active root", [&] { d->SetActive(true); }},
        {"middle moved under the leaf, then the leaf off", [&] { b->transform().SetParent(&c->transform()); c->SetActive(false); }},
        {"the other world's object off", [&] { f->SetActive(false); }},
        {"off and on again", [&] { c->SetActive(true); a->SetActive(false); a->SetActive(true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (const Object* o : all) EXPECT_EQ(o->activeInHierarchy(), walked(o)) << o->name();
    }
    Object* late = w.CreateObject("late", b);
    EXPECT_EQ(late->activeInHierarchy(), walked(late));
    b->SetActive(true);
    EXPECT_EQ(late->activeInHierarchy(), walked(late));
}

TEST(Objects, TransformHierarchyAndReparenting) {
    World w;
    Object* p = w.CreateObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    Object* c = w.CreateObject("c", p);
    c->transform().SetLocalPosition({0, 0, 1});
    // +90 about Y turns +Z toward +X.
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(c->transform().position().z, 0.0f, 1e-4f);
    const glm::vec3 before = c->transform().position();
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::length(c->transform().position() - before), 0.0f, 1e-4f);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90.0f, 1e-3f);
    c->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(glm::length(c->transform().localPosition() - before), 0.0f, 1e-4f) << "local values kept";
    EXPECT_EQ(p->FindChild("c"), c);
    EXPECT_EQ(w.Find("c"), c);
}

TEST(Objects, EulerRoundTripTable) {
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {30, 45, 10}, {350, 180, 5}, {10, 359, 0}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(QuatToEuler(EulerToQuat({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST(Objects, SceneLoadKeepsSurvivorsAndRebuilds) {
    World w;
    int builds = 0;
    w.SetSceneLoader([&](World& world, int) {
        ++builds;
        world.CreateObject("level");
        return true;
    });
    w.LoadSceneNow(0);
    Object* keeper = w.CreateObject("keeper");
    w.DontDestroyOnLoad(keeper);
    Handle<Object> level(w.Find("level"));
    w.LoadScene(0);
    EXPECT_TRUE(level) << "a load waits for the end of the frame";
    RunFrame(w, 1 / 60.f);
    EXPECT_FALSE(level);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(w.Find("level"), nullptr);
    EXPECT_EQ(w.Find("keeper"), keeper);
}

TEST(Objects, FindAllWithTagInCreationOrder) {
    World w;
    for (int i = 0; i < 4; ++i) w.CreateObject("o" + std::to_string(i))->SetTag(i % 2 ? "Coin" : "Other");
    auto coins = w.FindAllWithTag("Coin");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0]->name(), "o1");
    EXPECT_EQ(coins[1]->name(), "o3");
}

TEST(Events, RaisedOnlyWithSubscribersAndToAll) {
    Event e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(); // nothing to call: must not crash
    int a = 0, b = 0;
    e += [&] { ++a; };
    e += [&] { ++b; e += [&] { a += 100; }; }; // subscribing during a raise
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// A watched transform is listed once whenever its stamp moves (also through a
// parent), until the list is taken; it leaves the list when its last follower
// stops watching or when it is destroyed.
TEST(Transform, WatchedTransformsAreListedOnceUntilTaken) {
    World w;
    Object* parent = w.CreateObject("parent");
    Object* child = w.CreateObject("child", parent);
    Object* other = w.CreateObject("other");
    ChangeList list;
    child->transform().Watch(list);
    other->transform().Watch(list);
    other->transform().Watch(list); // a second follower
    (void)list.Take();

    parent->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(list.Take(), std::vector<Transform*>{&child->transform()}) << "once, through its parent too";
    EXPECT_TRUE(list.empty());

    other->transform().SetLocalPosition({2, 0, 0});
    other->transform().Unwatch();
    EXPECT_EQ(list.Take(), std::vector<Transform*>{&other->transform()}) << "still followed once";
    other->transform().SetLocalPosition({3, 0, 0});
    other->transform().Unwatch();
    EXPECT_TRUE(list.empty()) << "the last follower gone: off the list";
    other->transform().SetLocalPosition({4, 0, 0});
    EXPECT_TRUE(list.empty());

    child->transform().SetLocalPosition({0, 2, 0});
    w.Destroy(child);
    RunFrame(w, 1 / 60.f);
    EXPECT_TRUE(list.Take().empty()) << "a destroyed transform is not left behind";
}
