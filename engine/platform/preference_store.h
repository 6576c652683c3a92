#pragma once
// The persistent key-value store: integers and strings under text keys, kept
// in one JSON file in the save folder and written at once on every change.
//
// Values keep their type: GetString on an integer (or GetInt on a string)
// answers the default. A damaged file (not valid JSON, nested too deeply, not
// a regular file, or larger than kMaxFileBytes) is set aside under another
// name and the store starts empty; a value that would make the file larger
// than that is refused, keeping the one before; a folder that cannot be
// written keeps values in memory. Each is said once in the log and never stops the game. A store that was
// never opened lives in memory only, which is what tests of game code want.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace eng {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    // The game stores a handful of short values; a file a thousand times
    // their size was not written by it.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // Reads folder/prefs.json, creating the folder when missing. Replaces
    // whatever the store held before.
    void Open(const std::string& folder);

    bool HasKey(const std::string& key) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::string& FilePath() const { return path_; }
    // False once a write has failed: values are then held in memory only.
    bool IsPersistent() const { return persistent_; }

private:
    using Value = std::variant<int32_t, std::string>;

    void Set(const std::string& key, Value value);
    void RemoveStaleTemporaries();
    void Load();
    void SetAside(const std::string& reason);
    void Save();
    void Save(const std::string& text); // text: Serialise of values_

    std::map<std::string, Value> values_;
    std::string path_;
    bool persistent_ = true;
    bool toldUnwritable_ = false;
};

} // namespace eng
