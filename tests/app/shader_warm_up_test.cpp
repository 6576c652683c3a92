// Helper contexts drawing every picture kind on their own threads, beside a
// window whose context stays the main thread's.
#include <gtest/gtest.h>

#include <thread>

#include "app/shader_warm_up.h"
#include "engine/platform/window.h"
#include "engine/render/gl_headers.h"
#include "tests/render/gl_clear_check.h"

namespace pip {
namespace {

TEST(ShaderWarmUp, HelpersDrawEveryKindAndLeaveTheWindowsContextAlone) {
    eng::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 16;
    options.height = 16;
    std::string error;
    auto window = eng::Window::Create(options, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;

    auto warm = ShaderWarmUp::Start();
    const int helpers = ShaderWarmUp::Helpers(std::thread::hardware_concurrency());
    if (helpers == 0) {
        EXPECT_EQ(warm, nullptr);
        GTEST_SKIP() << "one core: no helpers";
    }
    ASSERT_NE(warm, nullptr);
    EXPECT_EQ(warm->Finished(), helpers) << "a helper could not make its context or draw its kinds";
    EXPECT_TRUE(warm->Done());
    warm.reset();

    eng::testing::ExpectClearReadsBack(16, 255, 0);
}

TEST(ShaderWarmUp, HelpersLeaveACoreToTheGame) {
    const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {15, 3}};
    for (const auto& [cores, helpers] : cases) EXPECT_EQ(ShaderWarmUp::Helpers(cores), helpers) << cores << " cores";
}

TEST(ShaderWarmUp, OnlyAColdProgramBuildStartsIt) {
    // Measured probe builds (ms): from a warm cache, then an empty one; a failed build is no reason.
    for (double warm : {-1.0, 0.134, 0.207, 0.239}) EXPECT_FALSE(ShaderWarmUp::Worthwhile(warm)) << warm;
    for (double cold : {1.156, 1.306, 1.548}) EXPECT_TRUE(ShaderWarmUp::Worthwhile(cold)) << cold;
}

} // namespace
} // namespace pip
