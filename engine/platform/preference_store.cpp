#include "engine/platform/preference_store.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace eng {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the whole file; answers false with a reason when it exists but cannot
// be read (a missing file is not an error: it is a fresh install).
bool ReadWholeFile(const std::string& path, std::string& out, bool& missing, std::string& reason) {
    missing = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        missing = !ec;
        if (ec) reason = "cannot be checked: " + ec.message();
        return !ec;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        reason = "cannot be read";
        return false;
    }
    out = buffer.str();
    return true;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

void PreferenceStore::Open(const std::string& folder) {
    values_.clear();
    persistent_ = true;
    toldUnwritable_ = false;
    path_ = (fs::path(folder) / kFileName).string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that cannot be made is reported by the first write, once.
    RemoveStaleTemporaries();
    Load();
}

// A process killed mid-write leaves its temporary file behind; the real file
// is intact (that is the point of the rename), so the leftover is just litter.
void PreferenceStore::RemoveStaleTemporaries() {
    std::error_code ec;
    fs::path folder = fs::path(path_).parent_path();
    std::string prefix = std::string(kFileName) + ".tmp-";
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void PreferenceStore::Load() {
    std::string text;
    bool missing = false;
    std::string reason;
    if (!ReadWholeFile(path_, text, missing, reason)) {
        SetAside(reason);
        return;
    }
    if (missing) return;

    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        SetAside(text.empty() ? "it is empty" : "it is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside("its top level is not an object");
        return;
    }
    std::map<std::string, Value> loaded;
    for (auto& [key, value] : root.items()) {
        // Integers beyond 32 bits cannot have come from this store: the file
        // was edited or corrupted, and trusting the rest of it would be a guess.
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            loaded[key] = static_cast<int32_t>(value.get<int64_t>());
        } else if (value.is_string()) {
            loaded[key] = value.get<std::string>();
        } else {
            SetAside("key \"" + key + "\" holds a " + value.type_name() + ", not an integer or a string");
            return;
        }
    }
    values_ = std::move(loaded);
}

void PreferenceStore::SetAside(const std::string& reason) {
    values_.clear();
    // Keep every damaged copy: a second damage in the same second must not
    // overwrite the first one, which may be what someone wants to look at.
    std::string aside = path_ + ".damaged-" + Timestamp();
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Warn("preference store: " + path_ + " " + reason + " and could not be moved aside (" + ec.message() +
                  "); starting from defaults");
    } else {
        Log::Warn("preference store: " + path_ + " " + reason + "; moved it to " + aside +
                  " and starting from defaults");
    }
}

void PreferenceStore::Save() {
    if (path_.empty()) return; // never opened: a store for tests that lives in memory
    json root = json::object();
    for (auto& [key, value] : values_) {
        if (auto* i = std::get_if<int32_t>(&value)) root[key] = *i;
        else root[key] = std::get<std::string>(value);
    }
    std::string error = WriteFileAtomically(path_, root.dump(2) + "\n");
    if (error.empty()) {
        persistent_ = true;
        return;
    }
    persistent_ = false;
    if (!toldUnwritable_) {
        toldUnwritable_ = true;
        Log::Warn("preference store: " + error + "; values are kept in memory only");
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* i = std::get_if<int32_t>(&it->second);
    return i ? *i : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // An unchanged value is already on disk unless an earlier write failed.
    if (it != values_.end() && it->second == value && persistent_) return;
    values_[key] = std::move(value);
    Save();
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0 || !persistent_) Save();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Save();
}

} // namespace eng
