#pragma once
// Track segment templates for the generator tests, written as template files
// into a scratch folder and loaded through the template library, as the game
// loads its own: a root named like the segment, three "Path" waypoints, a
// "PP1" child and an "End" child, 10 units long (turns end off to the side).
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/asset_library.h"
#include "engine/data/template_library.h"

namespace pip::test {

inline constexpr float kPp1X = 0.5f;

struct SegmentShape {
    bool withEnd = true;
    bool withPp1 = true;
    // Where the next segment starts, in the segment's own space.
    float endX = 0.0f;
    float endZ = 10.0f;
};

class SegmentTemplates {
public:
    SegmentTemplates() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = (std::filesystem::path(::testing::TempDir()) /
                   (std::string("pipdash_segments_") + info->test_suite_name() + "_" + info->name()))
                      .string();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        library_ = std::make_unique<eng::TemplateLibrary>(folder_, assets_);
    }

    // name: the template's file and its root's name (what the copies are called).
    // Written once per name; later calls hand out the same template.
    eng::TemplateRef Make(const std::string& name, SegmentShape shape = {}) {
        if (auto it = made_.find(name); it != made_.end()) return it->second;
        using nlohmann::json;
        json children = json::array();
        // A child that is not a waypoint, between them, must be skipped.
        children.push_back({{"name", "Rail"}, {"transform", {{"position", {1, 0, 1}}}}});
        for (int i = 0; i < 3; ++i) {
            const float f = (i + 1) / 4.0f;
            children.push_back({{"name", "P" + std::to_string(i)},
                                {"tag", "Path"},
                                {"transform", {{"position", {shape.endX * f, 0, shape.endZ * f}}}}});
        }
        if (shape.withPp1) children.push_back({{"name", "PP1"}, {"transform", {{"position", {kPp1X, 0.25, 3}}}}});
        if (shape.withEnd)
            children.push_back({{"name", "End"}, {"transform", {{"position", {shape.endX, 0, shape.endZ}}}}});
        std::ofstream(std::filesystem::path(folder_) / (name + ".json")) << json{{"name", name}, {"children", children}}.dump(2);
        return made_[name] = library_->Get(name);
    }

private:
    std::string folder_;
    eng::AssetLibrary assets_;
    std::unique_ptr<eng::TemplateLibrary> library_;
    std::map<std::string, eng::TemplateRef> made_;
};

} // namespace pip::test
