#pragma once
// Template files by name: "Track1" is <templates folder>/Track1.json, "fx/Burst"
// is <templates folder>/fx/Burst.json. Each is parsed and checked once, on
// first use, and kept: later scene loads and every copy reuse it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/load_context.h"

namespace eng {

class AssetLibrary;
class Template;

class TemplateLibrary : public TemplateSource {
public:
    TemplateLibrary(std::string folder, AssetLibrary& assets) : folder_(std::move(folder)), assets_(assets) {}
    ~TemplateLibrary() override;
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Throws DataError: a missing file, or any problem inside it (naming the
    // template's file, object and field).
    std::shared_ptr<const Template> FindTemplate(const std::string& name) override;
    TemplateRef Get(const std::string& name);

    const std::string& folder() const { return folder_; }
    size_t size() const { return templates_.size(); }

private:
    void Load(Template& tpl);

    std::string folder_;
    AssetLibrary& assets_;
    std::unordered_map<std::string, std::shared_ptr<Template>> templates_;
    // Templates whose loading began inside the current outermost request: on a
    // failure they are all dropped, so none is kept half-checked.
    std::vector<std::string> started_;
    int depth_ = 0;
};

} // namespace eng
