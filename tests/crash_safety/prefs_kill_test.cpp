// Kills a process that writes preferences as fast as it can, 200 times at
// random moments, and reads the store back after each kill: it must hold the
// values of the last write or of the one before, whole, never a damaged or
// empty file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "tests/platform/prefs_payload.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("pipdash_kill_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

int DamagedCopies(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++n;
    return n;
}

TEST(CrashSafety, KilledWriterAlwaysLeavesTheOldOrTheNewValues) {
    Folder folder;
    // Seeded: a failing moment can be found again.
    std::mt19937 rng(20240611);
    // From before the writer has opened the store to deep into its writes.
    std::uniform_int_distribution<int> delayUs(200, 30000);
    int lastCounter = 0;
    int lastPayload = 0;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        std::string program = PREFS_WRITER_PATH;
        std::string dir = folder.path.string();
        std::vector<char*> argv = {program.data(), dir.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

        eng::LogCapture log;
        eng::PreferenceStore store;
        store.Open(dir);
        ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front();
        ASSERT_EQ(DamagedCopies(folder.path), 0) << "kill " << kill << " left a damaged file";
        const int counter = store.GetInt("counter", 0);
        // The writer resumes from the stored count: it never goes back.
        ASSERT_GE(counter, lastCounter) << "kill " << kill << " lost values already on disk";
        if (lastCounter > 0) {
            ASSERT_TRUE(store.HasKey("payload")) << "kill " << kill << " emptied the store";
        }
        // Each key holds its old or its new value. The count is written
        // before its payload, and a writer killed between the two resumes
        // from the newer count, so the payload may trail by more than one;
        // but it is always one whole payload, never older than the last seen.
        if (counter > 0) {
            const std::string payload = store.GetString("payload");
            const int of = std::atoi(payload.c_str());
            ASSERT_EQ(payload, pip_test::PrefsPayload(of)) << "kill " << kill << ": torn payload";
            ASSERT_GE(of, lastPayload) << "kill " << kill << " lost a payload already on disk";
            ASSERT_LE(of, counter);
            lastPayload = of;
        }
        if (counter > lastCounter) ++advanced;
        lastCounter = counter;
    }
    // Most kills must land mid-stream, or the test proves nothing.
    EXPECT_GT(advanced, kKills / 2);
}

} // namespace
