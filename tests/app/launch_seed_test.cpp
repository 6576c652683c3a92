// Which seed a launch plays with: a person's windowed game gets a new one
// every launch; --seed, the bot, headless runs, replays and scripted
// screenshot runs stay on their seed so they repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace pip {
namespace {

std::optional<Options> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pipdash");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string error;
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(LaunchSeed, OnlyAPersonsWindowedGameIsDealtAFreshSeed) {
    constexpr uint64_t kFresh = 0x5eed5eed12345678ull;
    struct Case {
        std::vector<std::string> args;
        uint64_t seed;
    };
    const Case cases[] = {
        {{}, kFresh},
        {{"--size", "1080x1920"}, kFresh},
        {{"--seed", "7"}, 7},
        {{"--seed", "1"}, 1},
        {{"--headless"}, 1},
        {{"--autoplay"}, 1},
        {{"--replay", "run.log"}, 1},
        {{"--frames", "100"}, 1},
        {{"--screenshot", "a.png", "--at", "8"}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        const std::optional<Options> o = Parse(c.args);
        ASSERT_TRUE(o) << line;
        EXPECT_EQ(LaunchSeed(*o, kFresh), c.seed) << line;
    }
}

} // namespace
} // namespace pip
