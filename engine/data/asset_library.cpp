/*
 * Resolves asset names to loaded, shared objects. LoadManifest fills the entry table through
 * AddEntry, which checks each entry's form so that later readers need not; GetAny then picks the
 * loader by kind, finds the file in the search roots and caches the result. Loaders and roots must
 * therefore be set before the first Get that needs them.
 */
#include "engine/data/asset_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/data_error.h"
#include "engine/data/json_file.h"

namespace eng {

void AssetLibrary::LoadManifest(const std::string& path) {
    const Json doc = ReadJsonFile(path);
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_object())
        throw DataError(path, "", "assets", "expected an object of asset entries");
    for (auto it = doc["assets"].begin(); it != doc["assets"].end(); ++it) {
        try {
            AddEntry(it.key(), it.value());
        } catch (DataError& e) {
            // AddEntry knows only what is wrong, so the place is added here, as in: field
            // "assets.tap". Entries added before the failing one stay, and the listeners are not
            // called.
            throw e.InFile(path).AtField("assets." + it.key());
        }
    }
    for (const auto& listener : manifestListeners_) listener(*this);
}

std::vector<std::string> AssetLibrary::FilesOfKind(const std::string& kind) const {
    std::vector<std::string> files;
    for (const auto& [name, entry] : entries_) {
        if (entry["kind"].get<std::string>() != kind || !entry.contains("file")) continue;
        std::string path = FindFile(entry["file"].get<std::string>());
        if (!path.empty()) files.push_back(std::move(path));
    }
    // The entry table has no set order and two entries may name the same file; sorting gives a
    // repeatable list and puts equal paths side by side for unique.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

void AssetLibrary::AddEntry(const std::string& name, Json entry) {
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string())
        throw DataError("expected an entry with a \"kind\" text");
    if (entry.contains("file") && !entry["file"].is_string()) throw DataError("\"file\" must be a text");
    if (entries_.count(name)) throw DataError("asset \"" + name + "\" is defined twice");
    entries_.emplace(name, std::move(entry));
}

std::string AssetLibrary::FindFile(const std::string& relative) const {
    std::error_code ec;
    for (const std::string& root : roots_) {
        std::string p = JoinPath(root, relative);
        // With the error code passed in, a path that cannot be examined counts as not found
        // instead of throwing, and the next root is tried.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::shared_ptr<void> AssetLibrary::GetAny(const std::string& name, std::type_index type) {
    auto e = entries_.find(name);
    if (e == entries_.end()) throw DataError("unknown asset \"" + name + "\" (not in the manifest)");
    const Json& entry = e->second;
    const std::string kind = entry["kind"].get<std::string>();
    auto l = loaders_.find(kind);
    if (l == loaders_.end()) throw DataError("asset \"" + name + "\": no loader for kind \"" + kind + "\"");
    // Checked before the cache is read, because Get casts the untyped pointer without a check of
    // its own. A cached asset asked for as another type must fail here.
    if (l->second.type != type)
        throw DataError("asset \"" + name + "\" is of kind \"" + kind + "\", which this field cannot hold");
    if (auto c = cache_.find(name); c != cache_.end()) return c->second;

    std::string path;
    if (entry.contains("file")) {
        const std::string rel = entry["file"].get<std::string>();
        path = FindFile(rel);
        if (path.empty()) {
            std::string where;
            for (const std::string& r : roots_) where += (where.empty() ? "" : ", ") + r;
            throw DataError("asset \"" + name + "\": file \"" + rel + "\" not found (looked in: " + where + ")");
        }
    }
    std::shared_ptr<void> asset;
    try {
        asset = l->second.load(path, entry);
    } catch (DataError& err) {
        throw err.Prefix("asset \"" + name + "\": ");
    }
    // Neither a null result nor an exception reaches the cache, so the next Get tries the load
    // again. A cached asset is held for as long as the library lives.
    if (!asset) throw DataError("asset \"" + name + "\": could not load \"" + path + "\"");
    cache_.emplace(name, asset);
    return asset;
}

} // namespace eng
