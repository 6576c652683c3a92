// Which runs deal their tiles from a fixed tick count and which from the
// clock: a recorded or seeded windowed run that dealt from the clock would
// replay other tiles under its recorded taps (its log carries no clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_paths.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "app/options.h"
#include "engine/render/renderer.h"
#include "tests/platform/temp_folder.h"

namespace pip {
namespace {

TEST(RepeatableDeal, SeededRecordedAndHeadlessRunsDealFromAFixedTickCountAPersonsGameFromTheClock) {
    LinkEngineComponents();
    pip_test::TempFolder data;
    const std::string record = data.File("run.log");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool fixed;
    } cases[] = {
        {"headless", {"--headless"}, true},
        {"windowed, given a seed", {"--seed", "7"}, true},
        {"windowed, recorded", {"--record", record}, true},
        {"windowed, fixed frames for a screenshot", {"--frames", "10"}, true},
        {"a person's windowed game", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"pipdash", "--data-dir", data.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::string error;
        auto options = ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
        ASSERT_TRUE(options) << c.what << ": " << error;
        auto renderer = eng::Renderer::CreateNull();
        GameHost host;
        const auto paths = LocateData(DefaultDataSearch("", ""), error);
        ASSERT_TRUE(paths) << error;
        ASSERT_TRUE(host.Start(*options, *paths, renderer.get(), error)) << c.what << ": " << error;
        EXPECT_EQ(host.world().TickCountMs() == 1000, c.fixed) << c.what << ": tick count " << host.world().TickCountMs();
    }
}

} // namespace
} // namespace pip
