// Where the executable takes its data from: the command line, the installed
// folder beside it, the build tree, in that order.
#include "app/data_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

namespace pip {
namespace {

namespace fs = std::filesystem;

class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        installed = temp.File("prefix/share/pipdash");
        buildAssets = temp.File("source/assets");
        buildGenerated = temp.File("build/generated");
        other = temp.File("copy");
    }
    // A folder the loader can start from has the scene list.
    void MakeAssets(const std::string& folder) const {
        fs::create_directories(folder);
        std::ofstream(fs::path(folder) / "scenes.json") << "{}";
    }
    DataSearch Search(bool buildTree = true, std::string override = {}) const {
        return {std::move(override), {installed}, buildTree, buildAssets, buildGenerated};
    }

    pip_test::TempFolder temp;
    std::string installed, buildAssets, buildGenerated, other;
};

TEST_F(DataPathsTest, InstalledCopyThenBuildTreeThenNothing) {
    struct Case {
        const char* what;
        bool installedThere, buildThere, buildAllowed;
        const char* want; // "installed", "build" or "" for none
    };
    const Case cases[] = {
        {"installed copy wins over the build tree", true, true, true, "installed"},
        {"installed copy with the build tree off", true, true, false, "installed"},
        {"build tree when nothing is installed", false, true, true, "build"},
        {"nothing with the build tree off", false, true, false, ""},
        {"nothing anywhere", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp.Path() + "/prefix");
        fs::remove_all(temp.Path() + "/source");
        fs::create_directories(installed); // a bare folder is not a copy of the game
        if (c.installedThere) MakeAssets(installed);
        if (c.buildThere) MakeAssets(buildAssets);
        std::string error;
        const auto paths = LocateData(Search(c.buildAllowed), error);
        if (std::string(c.want).empty()) {
            ASSERT_FALSE(paths);
            EXPECT_NE(error.find(installed), std::string::npos) << error;
            EXPECT_NE(error.find("--assets"), std::string::npos) << error;
            if (!c.buildAllowed) {
                EXPECT_NE(error.find("PIPDASH_NO_BUILD_TREE"), std::string::npos) << error;
            }
            continue;
        }
        ASSERT_TRUE(paths) << error;
        const bool wantInstalled = std::string(c.want) == "installed";
        EXPECT_EQ(paths->assets, wantInstalled ? installed : buildAssets);
        EXPECT_EQ(paths->generated, wantInstalled ? installed : buildGenerated);
    }
}

TEST_F(DataPathsTest, AssetsOnTheCommandLineKeepTheFoundSoundsOrBringTheirOwn) {
    MakeAssets(other);
    std::string error;
    // With an installed copy: its sounds and clips play under the other scene.
    MakeAssets(installed);
    auto paths = LocateData(Search(true, other), error);
    ASSERT_TRUE(paths) << error;
    EXPECT_EQ(paths->assets, other);
    EXPECT_EQ(paths->generated, installed);
    // Nothing else found: a whole data folder given on the command line is
    // both (as --assets /usr/share/pipdash is).
    fs::remove_all(temp.Path() + "/prefix");
    paths = LocateData(Search(false, other), error);
    ASSERT_TRUE(paths) << error;
    EXPECT_EQ(paths->assets, other);
    EXPECT_EQ(paths->generated, other);
}

TEST_F(DataPathsTest, DefaultSearchLooksUnderTheExecutablesPrefixAndReadsTheSwitch) {
    struct Case {
        const char* value; // nullptr: unset
        bool allowed;
    };
    for (const Case c : {Case{nullptr, true}, Case{"", true}, Case{"0", true}, Case{"1", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) setenv("PIPDASH_NO_BUILD_TREE", c.value, 1);
        else unsetenv("PIPDASH_NO_BUILD_TREE");
        const DataSearch s = DefaultDataSearch("", "/opt/pipdash/bin");
        EXPECT_EQ(s.buildTreeAllowed, c.allowed);
        ASSERT_EQ(s.installed.size(), 1u);
        EXPECT_EQ(s.installed[0], "/opt/pipdash/share/pipdash");
    }
    unsetenv("PIPDASH_NO_BUILD_TREE");
    EXPECT_TRUE(DefaultDataSearch("", "").installed.empty()) << "no executable folder, no installed copy to look for";
}

} // namespace
} // namespace pip
