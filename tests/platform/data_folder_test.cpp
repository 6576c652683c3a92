/*
 * Checks where the data folder ends up: at a path passed in, under XDG_DATA_HOME, or in the
 * working folder when neither that nor HOME is set. Environment and working folder belong to the
 * whole process, so each change is undone.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "engine/core/log.h"
#include "tests/platform/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using pip_test::TempFolder;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    // Empty means the variable was unset, which differs from set to empty text.
    std::optional<std::string> old_;
};

TEST(DataFolder, OverrideWinsAndIsCreated) {
    TempFolder tmp;
    std::string wanted = tmp.File("nested/data");
    EXPECT_EQ(eng::ResolveDataFolder(wanted + "/"), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST(DataFolder, UserFolderFollowsXdgDataHome) {
    TempFolder tmp;
    ScopedEnv xdg("XDG_DATA_HOME", tmp.Path().c_str());
    std::string folder = eng::ResolveDataFolder();
    EXPECT_EQ(folder.rfind(tmp.Path(), 0), 0u) << folder;
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(DataFolder, WithoutHomeFallsBackBesideTheWorkingFolderAndSaysSo) {
    TempFolder tmp;
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    fs::path before = fs::current_path();
    fs::current_path(tmp.Path());
    eng::LogCapture log;
    std::string folder = eng::ResolveDataFolder();
    // The checks below run from the old working folder, so the returned path must be absolute.
    fs::current_path(before);

    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(tmp.Path()));
    EXPECT_TRUE(fs::is_directory(folder));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(folder), std::string::npos);
}

} // namespace
