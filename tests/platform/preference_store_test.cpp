/*
 * Runs PreferenceStore against real files: values and types after reopening, damaged and oversized
 * files, a folder that cannot be made, and a writer process killed at work. Most tests write
 * prefs.json themselves or through one store and then open another store on the same folder, so
 * that what they check was read from disk and not from memory. Where log lines are counted, the
 * capture is created before Open, since that is where a bad file is reported. Damage is recognised
 * by the copies set aside next to prefs.json.
 */
#include "engine/platform/preference_store.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/log.h"
#include "tests/platform/prefs_payload.h"
#include "tests/platform/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using eng::LogCapture;
using eng::PreferenceStore;
using pip_test::TempFolder;

// Matches by prefix only, since the rest of the name varies. Directory order is unspecified, so
// callers use the count, or the first name once they know there is just one.
std::vector<std::string> DamagedCopies(const TempFolder& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.Path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(PreferenceStore, ValuesSurviveReopenWithTheirTypes) {
    TempFolder folder;
    {
        PreferenceStore store;
        store.Open(folder.Path());
        store.SetInt("Last_Level", 7);
        store.SetString("score", "12.5");
        store.SetInt("IsSoundOn", 0);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    PreferenceStore store;
    store.Open(folder.Path());
    EXPECT_EQ(store.GetInt("Last_Level"), 7);
    EXPECT_EQ(store.GetString("score"), "12.5");
    EXPECT_TRUE(store.HasKey("IsSoundOn"));
    // The default differs from the stored 0, which proves that a stored zero is not taken for a
    // missing value.
    EXPECT_EQ(store.GetInt("IsSoundOn", 1), 0);
    EXPECT_FALSE(store.HasKey("gone"));
    // A value read as the other type gives the default, not a conversion.
    EXPECT_EQ(store.GetString("Last_Level", "none"), "none");
    EXPECT_EQ(store.GetInt("score", -1), -1);
    EXPECT_EQ(store.GetInt("absent", 3), 3);

    // The first store is still open when the next one reads, so the deletion must have reached the
    // disk within this call.
    store.DeleteAll();
    PreferenceStore again;
    again.Open(folder.Path());
    EXPECT_FALSE(again.HasKey("Last_Level"));
    EXPECT_FALSE(again.HasKey("score"));
}

TEST(PreferenceStore, EverySetIsOnDiskAtOnce) {
    TempFolder folder;
    PreferenceStore writer;
    writer.Open(folder.Path());
    writer.SetInt("Last_Level", 2);
    // A second store reading the file now sees the value without any close or flush.
    PreferenceStore reader;
    reader.Open(folder.Path());
    EXPECT_EQ(reader.GetInt("Last_Level"), 2);
    for (auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The contents are a std::string because one case has a zero byte inside.
struct BadFile {
    const char* name;
    std::string contents;
};
// GoogleTest finds this through the namespace of BadFile; without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class DamagedPreferenceFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedPreferenceFile, IsSetAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    folder.Write("prefs.json", GetParam().contents);
    LogCapture log;
    PreferenceStore store;
    store.Open(folder.Path());

    // Several cases hold a good Last_Level of 3 beside the bad part, so this shows that one bad
    // value discards the whole file.
    EXPECT_FALSE(store.HasKey("Last_Level"));
    EXPECT_FALSE(store.HasKey("score"));
    ASSERT_EQ(log.Lines().size(), 1u) << "one clear line, not a cascade";
    EXPECT_NE(log.Lines()[0].find("prefs.json"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("defaults"), std::string::npos);
    auto copies = DamagedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(folder.Read(copies[0]), GetParam().contents) << "the damaged bytes are kept for inspection";
    // The damaged file is moved, not copied: no prefs.json exists until the next value is set.
    EXPECT_FALSE(fs::exists(folder.File("prefs.json")));

    store.SetInt("Last_Level", 4);
    auto written = nlohmann::json::parse(folder.Read("prefs.json"));
    // Compared as a whole, so nothing from the damaged file may slip into the new one.
    EXPECT_EQ(written, nlohmann::json({{"Last_Level", 4}}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The garbage case gives its length because a plain literal would stop at the zero byte.
// 4294967296 is 2^32, one more than even an unsigned 32-bit integer holds. In the last case the
// text around the value takes 12 bytes, so a value of the limit minus 11 makes a file one byte too
// long.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferenceFile,
    ::testing::Values(BadFile{"Empty", ""},
                      BadFile{"TruncatedJson", "{\"Last_Level\": 3, \"score\": \"12"},
                      BadFile{"GarbageBytes", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe junk", 17)},
                      BadFile{"FloatValue", "{\"Last_Level\": 3, \"score\": 12.5}"},
                      BadFile{"BoolValue", "{\"IsSoundOn\": true}"},
                      BadFile{"NestedObject", "{\"Last_Level\": {\"value\": 3}}"},
                      BadFile{"IntegerBeyond32Bits", "{\"Last_Level\": 4294967296}"},
                      BadFile{"ArrayRoot", "[1, 2, 3]"},
                      BadFile{"StringRoot", "\"Last_Level\""},
                      // Valid JSON, but deeper than any reader may recurse.
                      BadFile{"NestedTooDeeply", "{\"Last_Level\": 3, \"x\": " + std::string(100000, '[') +
                                                     std::string(100000, ']') + "}"},
                      // Valid JSON one byte past the most the store writes.
                      BadFile{"OneByteOverTheLimit",
                              "{\"score\":\"" + std::string(PreferenceStore::kMaxFileBytes - 11, '9') + "\"}"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(PreferenceStore, AFileAtTheLimitIsReadAndAValuePastItIsRefusedKeepingTheOldOne) {
    TempFolder folder;
    // {"score":"999...9"} of exactly the limit: the largest file the store takes.
    const std::string atLimit(PreferenceStore::kMaxFileBytes - 12, '9');
    folder.Write("prefs.json", "{\"score\":\"" + atLimit + "\"}");
    // Guards the arithmetic above: 10 bytes stand before the value and 2 after it, so the value
    // may take the limit minus 12.
    ASSERT_EQ(fs::file_size(folder.File("prefs.json")), PreferenceStore::kMaxFileBytes);
    LogCapture log;
    PreferenceStore store;
    store.Open(folder.Path());
    EXPECT_EQ(store.GetString("score"), atLimit);
    EXPECT_TRUE(log.Lines().empty());

    // A short value first, so that there is an old one to keep when the long one is refused.
    store.SetString("score", "12.5");
    store.SetInt("Last_Level", 3);
    // The value alone is as long as the whole file may be, so with its key and quotes it must go
    // past the limit.
    store.SetString("score", std::string(PreferenceStore::kMaxFileBytes, '1'));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"score\""), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("not stored"), std::string::npos);
    EXPECT_EQ(store.GetString("score"), "12.5");
    PreferenceStore again;
    again.Open(folder.Path());
    // The refusal must leave the file alone as well as the value in memory.
    EXPECT_EQ(again.GetString("score"), "12.5");
    EXPECT_EQ(again.GetInt("Last_Level"), 3);
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

TEST(PreferenceStore, SecondDamageKeepsTheFirstCopy) {
    TempFolder folder;
    for (int i = 0; i < 2; ++i) {
        // Written anew on each turn, because the opening before has moved the file away. The two
        // openings follow each other closely, so a copy name that repeated would lose the first
        // copy.
        folder.Write("prefs.json", "not json " + std::to_string(i));
        PreferenceStore store;
        store.Open(folder.Path());
    }
    EXPECT_EQ(DamagedCopies(folder).size(), 2u);
}

TEST(PreferenceStore, UnwritableFolderKeepsValuesInMemoryAndSaysSoOnce) {
    TempFolder folder;
    // A path under a regular file can be made by no one, root included.
    folder.Write("blocker", "x");
    LogCapture log;
    PreferenceStore store;
    store.Open(folder.File("blocker") + "/data");
    store.SetInt("Last_Level", 5);
    store.SetString("score", "1");
    store.SetInt("Last_Level", 6);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Last_Level"), 6);
    EXPECT_EQ(store.GetString("score"), "1");
    // One opening and three sets give a single line: later failures are not reported again.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("in memory"), std::string::npos);
}

// Kills a writer mid-stream many times over; every kill must leave a file
// that reads back whole (a torn write would be set aside as damaged).
TEST(PreferenceStore, KilledWriterNeverLeavesADamagedFile) {
    TempFolder folder;
    // The same -1 is the default read below, so a round killed before the first write still
    // passes; the check after the loop catches a writer that never stored anything.
    int lastSeen = -1;
    for (int round = 0; round < 5; ++round) {
        // Copied into a string because argv takes pointers to writable characters.
        std::string program = PREFS_WRITER_PATH;
        std::vector<char*> argv = {program.data(), const_cast<char*>(folder.Path().c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        // Waits of 60, 75, 90, 105 and 120 ms let the kill land at different points of the
        // writer's work.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 15 * round));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        // Collects the child and makes sure that it is gone before a store opens the same folder.
        waitpid(pid, &status, 0);
        // The writer must have died from the signal; one that had left by itself, say over its
        // arguments, would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        PreferenceStore store;
        store.Open(folder.Path());
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_TRUE(DamagedCopies(folder).empty());
        int counter = store.GetInt("counter", -1);
        EXPECT_GE(counter, lastSeen) << "the writer resumes from the stored count";
        // Each Set rewrites the file, so the payload belongs to this count or the one before.
        std::string payload = store.GetString("payload");
        // The writer stores the counter first and the payload second, so a kill between the two
        // leaves counter 7 beside the payload of 6.
        EXPECT_TRUE(payload == pip_test::PrefsPayload(counter) || payload == pip_test::PrefsPayload(counter - 1))
            << "torn payload for counter " << counter;
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got a value on disk";
}

} // namespace
