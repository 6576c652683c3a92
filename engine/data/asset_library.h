#pragma once
// Assets by name: a manifest (manifest.json) maps each name to a kind and a
// file; engine modules register one loader per kind at start-up; each asset is
// loaded once, on first use, and shared. Files are looked for in the search
// roots in order (the assets folder, then the build's generated folder).
//
//   manifest.json: {"assets": {"tap": {"kind": "audio", "file": "sounds/tap.wav"},
//                              "success": {"kind": "feedback", "pattern": [30]}}}
//
// An entry without "file" is made from the entry alone (the loader gets an
// empty path). Everything here throws DataError; the loader adds the place.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

class AssetLibrary {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, const Json& entry)>;

    void SetSearchRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    void AddSearchRoot(std::string root) { roots_.push_back(std::move(root)); }
    const std::vector<std::string>& searchRoots() const { return roots_; }

    // Adds the manifest's entries (a later manifest may not redefine a name).
    void LoadManifest(const std::string& path);
    void AddEntry(const std::string& name, Json entry);
    bool Has(const std::string& name) const { return entries_.count(name) != 0; }

    // A loader may return null or throw DataError for a file it cannot read.
    template <class T>
    void RegisterLoader(const std::string& kind, Loader<T> load) {
        auto erased = [load = std::move(load)](const std::string& p, const Json& e) {
            return std::shared_ptr<void>(std::const_pointer_cast<std::remove_const_t<T>>(load(p, e)));
        };
        loaders_.insert_or_assign(kind, KindLoader{std::type_index(typeid(T)), std::move(erased)});
    }

    template <class T>
    std::shared_ptr<T> Get(const std::string& name) {
        return std::static_pointer_cast<T>(GetAny(name, typeid(T)));
    }
    std::shared_ptr<void> GetAny(const std::string& name, std::type_index type);

    // The first search root holding the relative path, or "".
    std::string FindFile(const std::string& relative) const;
    // The files the entries of one kind name, found in the search roots (a
    // file not found is left out: its load says so), sorted.
    std::vector<std::string> FilesOfKind(const std::string& kind) const;
    // Called after each manifest is read whole: a kind may start work on
    // its files ahead of the first Get.
    void AddManifestListener(std::function<void(const AssetLibrary&)> listener) {
        manifestListeners_.push_back(std::move(listener));
    }
    size_t loadedCount() const { return cache_.size(); }

private:
    struct KindLoader {
        std::type_index type;
        std::function<std::shared_ptr<void>(const std::string&, const Json&)> load;
    };
    std::vector<std::string> roots_;
    std::unordered_map<std::string, Json> entries_;
    std::unordered_map<std::string, KindLoader> loaders_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    std::vector<std::function<void(const AssetLibrary&)>> manifestListeners_;
};

} // namespace eng
