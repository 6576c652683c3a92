/*
 * Checks that storage given back by destroyed objects and components is handed out again without
 * bringing old handles back to life. One test loads the same scene twice and compares addresses
 * and handles across the reload; the other calls the allocator directly to see which sizes share
 * blocks. Without pooling the first test leaves out its reuse count and the second is skipped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

using namespace eng;

namespace {

struct Small : Component {
    int value = 7;
};
// The 600-byte payload puts it in a different size class from Small, so the reload draws on more
// than one class.
struct Big : Component {
    char payload[600] = {};
};

void BuildScene(World& w) {
    for (int i = 0; i < 20; ++i) {
        Object* o = w.CreateObject("piece " + std::to_string(i));
        o->AddComponent<Small>();
        w.CreateObject("child", o)->AddComponent<Big>();
    }
}

} // namespace

TEST(BlockPool, ReloadReusesStorageAndOldHandlesStayGone) {
    World w;
    w.SetSceneLoader([](World& world, int) {
        BuildScene(world);
        return true;
    });
    w.LoadSceneNow(0);
    std::vector<Handle<Object>> oldObjects;
    std::vector<Handle<Small>> oldSmall;
    std::vector<Handle<Big>> oldBig;
    // Bare addresses, kept only for comparison: after the reload they may belong to new objects,
    // so they must not be dereferenced.
    std::set<const void*> oldStorage;
    for (Object* o : w.objects()) {
        oldObjects.emplace_back(o);
        oldStorage.insert(o);
        if (Small* s = o->GetComponent<Small>()) {
            oldSmall.emplace_back(s);
            oldStorage.insert(s);
        }
        if (Big* b = o->GetComponent<Big>()) {
            oldBig.emplace_back(b);
            oldStorage.insert(b);
        }
    }
    ASSERT_EQ(oldObjects.size(), 40u);

    // The load waits for the end of a frame, so the old scene is replaced only by the RunFrame
    // below.
    w.LoadScene(0);
    RunFrame(w, 1 / 60.f);

    int reused = 0;
    for (Object* o : w.objects()) {
        reused += oldStorage.count(o) ? 1 : 0;
        if (Small* s = o->GetComponent<Small>()) {
            reused += oldStorage.count(s) ? 1 : 0;
            EXPECT_EQ(s->value, 7) << "a reused block is a freshly made component";
        }
        if (Big* b = o->GetComponent<Big>()) reused += oldStorage.count(b) ? 1 : 0;
    }
    if (BlockPool::Pooling()) {
        // 20 parents and 20 children, plus 20 Small and 20 Big, make 80 blocks.
        EXPECT_EQ(reused, 80) << "the new scene lives in the storage the old one gave back";
    }
    // Whatever the storage now holds, a handle to what was there reads as gone.
    for (const auto& h : oldObjects) EXPECT_FALSE(h);
    for (const auto& h : oldSmall) EXPECT_FALSE(h);
    for (const auto& h : oldBig) EXPECT_FALSE(h);
    EXPECT_EQ(w.objects().size(), 40u);
}

TEST(BlockPool, BlocksServeTheirSizeClassOnly) {
    if (!BlockPool::Pooling()) GTEST_SKIP() << "every block comes from the heap in this build";
    struct Case {
        std::size_t freed, asked;
        bool same;
    };
    const Case cases[] = {
        {24, 32, true},    // one class: 17..32
        {32, 33, false},   // the next class up
        {33, 24, false},   // and down
        {1, 16, true},     // the smallest class
        {1009, 1024, true}, // the largest
    };
    for (const Case& c : cases) {
        void* first = BlockPool::Allocate(c.freed);
        std::memset(first, 0xAB, c.freed);
        BlockPool::Free(first, c.freed);
        void* second = BlockPool::Allocate(c.asked);
        std::memset(second, 0xCD, c.asked); // the whole size is writable
        EXPECT_EQ(first == second, c.same) << c.freed << " then " << c.asked;
        // Freed with the size it was allocated with, not c.freed, because the size selects the
        // class.
        BlockPool::Free(second, c.asked);
    }
    // Beyond the largest class blocks come from the heap and never wait on a list.
    const std::size_t idle = BlockPool::IdleBlocks();
    void* large = BlockPool::Allocate(BlockPool::kLargest + 1);
    BlockPool::Free(large, BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::IdleBlocks(), idle);
}
