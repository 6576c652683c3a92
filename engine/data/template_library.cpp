#include "engine/data/template_library.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"
#include "engine/data/proto_builder.h"
#include "engine/data/proto_parser.h"
#include "engine/data/template.h"

namespace eng {

TemplateLibrary::~TemplateLibrary() {
    // Templates that refer to each other hold each other: let go first.
    for (auto& [name, tpl] : templates_) tpl->resolved_ = ResolvedNames();
}

TemplateRef TemplateLibrary::Get(const std::string& name) { return TemplateRef{FindTemplate(name), name}; }

std::shared_ptr<const Template> TemplateLibrary::FindTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;

    const std::string file = JoinPath(folder_, name + ".json");
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(file, ec))
        throw DataError("template \"" + name + "\" not found (no file " + file + ")");

    auto tpl = std::make_shared<Template>();
    tpl->name_ = name;
    tpl->file_ = file;
    // Listed before it is loaded, so a template can refer to itself.
    templates_.emplace(name, tpl);
    started_.push_back(name);
    ++depth_;
    try {
        Load(*tpl);
    } catch (...) {
        if (--depth_ == 0) {
            for (const std::string& n : started_) templates_.erase(n);
            started_.clear();
        }
        throw;
    }
    if (--depth_ == 0) started_.clear();
    return tpl;
}

void TemplateLibrary::Load(Template& tpl) {
    const Json doc = ReadJsonFile(tpl.file_);
    if (!doc.is_object()) throw DataError(tpl.file_, "", "", "expected one object, the template's root");
    const std::string stem = std::filesystem::path(tpl.name_).filename().string();
    std::string rootName = stem;
    if (doc.contains("name") && doc["name"].is_string()) rootName = doc["name"].get<std::string>();
    tpl.tree_.scopes.push_back(ProtoScope{tpl.file_, 0, rootName});
    ProtoParser parser(tpl.tree_, *this);
    parser.ParseObject(doc, -1, stem);
    // A use at the root may rename it; absolute paths in this file follow the
    // name the file itself gives.
    tpl.tree_.scopes.front().rootName = tpl.tree_.nodes.front().name;

    // One build on the side reads every value, resolves every reference inside
    // the template and loads every asset and template it names, so a broken
    // template stops the load that first needs it, not a later copy.
    World scratch;
    LoadContext ctx(scratch, LoadContext::Sources{this, &assets_, nullptr, &tpl.resolved_});
    BuildOptions options;
    options.outside = OutsideRefs::Unchecked;
    BuildTree(scratch, tpl.tree_, ctx, options);
    tpl.ready_ = true;
}

} // namespace eng
