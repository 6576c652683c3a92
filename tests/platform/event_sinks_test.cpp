#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/event_log.h"
#include "engine/platform/publisher_sink.h"
#include "tests/platform/temp_folder.h"

namespace {
using nlohmann::json;
using pip_test::TempFolder;

std::vector<json> ReadLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// The calls of a won level and the wheel's collect, then a retry.
TEST(EventLog, HoldsExactlyTheLinesSentInOrder) {
    TempFolder folder;
    {
        eng::EventLog log(folder.File(eng::EventLog::kFileName));
        eng::JsonLineAnalyticsSink analytics(log);
        eng::JsonLinePublisherSink publisher(log);
        analytics.Initialize();
        analytics.Progression(eng::ProgressionStatus::Start, "Game Launched");
        publisher.GameStarted();
        publisher.GameFinished(100);
        publisher.GameStarted("3");
        analytics.Progression(eng::ProgressionStatus::Fail, "Level \"7\"");
        // Read while the log is still open: every line is flushed as written.
        auto lines = ReadLines(folder.Read(eng::EventLog::kFileName));
        std::vector<json> expected = {
            {{"service", "analytics"}, {"event", "initialize"}},
            {{"service", "analytics"}, {"event", "progression"}, {"status", "start"}, {"name", "Game Launched"}},
            {{"service", "publisher"}, {"event", "game_started"}},
            {{"service", "publisher"}, {"event", "game_finished"}, {"score", 100.0}},
            {{"service", "publisher"}, {"event", "game_started"}, {"level", "3"}},
            {{"service", "analytics"}, {"event", "progression"}, {"status", "fail"}, {"name", "Level \"7\""}},
        };
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].contains("time")) << i;
            EXPECT_EQ(lines[i]["time"].get<std::string>().size(), 24u) << lines[i]["time"];
            lines[i].erase("time");
            EXPECT_EQ(lines[i], expected[i]) << i;
        }
    }
    // A second run appends after the first one's lines.
    eng::EventLog again(folder.File(eng::EventLog::kFileName));
    again.Append({{"event", "next run"}});
    EXPECT_EQ(ReadLines(folder.Read(eng::EventLog::kFileName)).size(), 7u);
}

// What an earlier run left, and the lines the file must hold once the next
// run has written one event: a torn tail keeps its own line, a whole one gets
// no blank line after it, and only a torn tail is said in the log.
TEST(EventLog, TheNextRunStartsOnANewLineWhateverTheLastOneLeft) {
    struct Case {
        const char* name;
        std::string left;
        std::vector<std::string> before; // the lines kept, in order, before the new event
        bool told;
    };
    const Case cases[] = {
        {"torn last line", "{\"event\": \"a\"}\n{\"event\": \"b", {"{\"event\": \"a\"}", "{\"event\": \"b"}, true},
        {"a single torn line", "{\"ev", {"{\"ev"}, true},
        {"whole last line", "{\"event\": \"a\"}\n", {"{\"event\": \"a\"}"}, false},
        {"empty file", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write(eng::EventLog::kFileName, c.left);
        eng::LogCapture capture;
        {
            eng::EventLog log(folder.File(eng::EventLog::kFileName));
            ASSERT_TRUE(log.Append({{"event", "next run"}}));
            ASSERT_TRUE(log.Append({{"event", "and on"}}));
        }
        std::vector<std::string> lines;
        std::istringstream in(folder.Read(eng::EventLog::kFileName));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.before.size() + 2);
        for (size_t i = 0; i < c.before.size(); ++i) EXPECT_EQ(lines[i], c.before[i]);
        EXPECT_EQ(json::parse(lines[c.before.size()]).at("event"), "next run");
        EXPECT_EQ(json::parse(lines[c.before.size() + 1]).at("event"), "and on");
        EXPECT_EQ(capture.Lines().size(), c.told ? 1u : 0u);
    }
}

// Long play must not fill the disk: the file is moved aside whole when the next
// line would pass the bound, and what is kept is the newest events, in order,
// none lost at the seam. A file an earlier run left over the bound goes first.
TEST(EventLog, StaysWithinItsBoundKeepingTheNewestEventsWhole) {
    TempFolder folder;
    const std::string path = folder.File(eng::EventLog::kFileName);
    folder.Write(eng::EventLog::kFileName, std::string(600, 'x') + "\n");
    constexpr long kBound = 400;
    {
        eng::EventLog log(path, kBound);
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(log.Append({{"n", i}})) << i;
        EXPECT_EQ(log.OlderPath(), path + ".1");
    }
    const std::string newer = folder.Read(eng::EventLog::kFileName);
    const std::string older = folder.Read(std::string(eng::EventLog::kFileName) + ".1");
    EXPECT_LE(newer.size(), static_cast<size_t>(kBound));
    EXPECT_LE(older.size(), static_cast<size_t>(kBound));
    std::vector<json> kept = ReadLines(older); // throws on a cut line
    for (json& line : ReadLines(newer)) kept.push_back(line);
    ASSERT_GE(kept.size(), 6u) << "two files' worth of the newest events";
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].at("n"), static_cast<int>(60 - kept.size() + i)) << i;
}

// Where the full file cannot be moved aside (here a folder stands in the
// older file's place) no event is lost: they go on into the full file, and
// the lost bound is told once.
TEST(EventLog, AFileThatCannotMoveAsideKeepsEveryEvent) {
    TempFolder folder;
    const std::string path = folder.File(eng::EventLog::kFileName);
    std::filesystem::create_directories(path + ".1/kept");
    eng::LogCapture capture;
    {
        eng::EventLog log(path, 200);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(log.Append({{"n", i}})) << i;
    }
    const std::vector<json> lines = ReadLines(folder.Read(eng::EventLog::kFileName));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.back().at("n"), 19);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(EventLog, FailingWritesAreToldOnceAndChangeNothingElse) {
    eng::LogCapture capture;
    // /dev/full accepts the open and fails every flush with "no space".
    eng::EventLog full("/dev/full");
    eng::JsonLinePublisherSink publisher(full);
    publisher.GameStarted();
    publisher.GameFinished(0);
    EXPECT_FALSE(full.Append({{"event", "x"}}));
    TempFolder folder;
    folder.Write("blocker", "x");
    eng::EventLog nowhere(folder.File("blocker") + "/events.jsonl");
    EXPECT_FALSE(nowhere.Append({{"event", "x"}}));
    EXPECT_FALSE(nowhere.Append({{"event", "y"}}));

    ASSERT_EQ(capture.Lines().size(), 2u) << "one line per failing log";
    EXPECT_NE(capture.Lines()[0].find("/dev/full"), std::string::npos);
    EXPECT_NE(capture.Lines()[1].find("blocker"), std::string::npos);
}

} // namespace
