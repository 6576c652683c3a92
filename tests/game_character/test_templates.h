#pragma once
// Template files for the finale tests, written into a scratch folder named
// after the running test and loaded through the template library, as the
// game loads its own.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/asset_library.h"
#include "engine/data/registry.h"
#include "engine/data/template_library.h"

// The coin template names interface component types, whose registrations
// the link keeps only through their anchor.
ENG_USE_LINK_ANCHOR(Ui);

namespace pip::test {

class TestTemplates {
public:
    TestTemplates() {
        EngLinkAnchor_Ui();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = (std::filesystem::path(::testing::TempDir()) /
                   (std::string("pipdash_character_") + info->test_suite_name() + "_" + info->name()))
                      .string();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        library_ = std::make_unique<eng::TemplateLibrary>(folder_, assets_);
    }

    // A reward coin: an interface rectangle, scaled oddly so the pool's reset shows.
    eng::TemplateRef Coin() {
        return Write("Coin", {{"name", "Coin"},
                              {"transform", {{"scale", {3, 3, 3}}}},
                              {"components", nlohmann::json::array({{{"type", "RectTransform"}}})}});
    }
    eng::TemplateRef Confetti() { return Write("Confetti", {{"name", "Confetti"}}); }

    eng::TemplateRef Write(const std::string& name, const nlohmann::json& j) {
        std::ofstream(std::filesystem::path(folder_) / (name + ".json")) << j.dump(2);
        return library_->Get(name);
    }

private:
    std::string folder_;
    eng::AssetLibrary assets_;
    std::unique_ptr<eng::TemplateLibrary> library_;
};

} // namespace pip::test
