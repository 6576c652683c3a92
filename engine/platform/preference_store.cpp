#include "engine/platform/preference_store.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/json_nesting.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace eng {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the whole file; answers false with a reason when it exists but cannot
// be read, is not a regular file or is larger than the store ever writes (a
// missing file is not an error: it is a fresh install). A FIFO would block an
// ordinary open for ever and a link to a device could feed it without end, so
// the file is opened without blocking and checked before a byte is read.
bool ReadWholeFile(const std::string& path, std::string& out, bool& missing, std::string& reason) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder that could not be made (a file in its place) holds no store either.
        missing = errno == ENOENT || errno == ENOTDIR;
        if (!missing) reason = std::string("cannot be read: ") + std::strerror(errno);
        return missing;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) reason = std::string("cannot be checked: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) reason = "is not a regular file", ok = false;
    else if (static_cast<uint64_t>(st.st_size) > PreferenceStore::kMaxFileBytes)
        reason = "is larger than " + std::to_string(PreferenceStore::kMaxFileBytes) + " bytes", ok = false;
    // Counted again while reading: a file that grows under us still stops at the limit.
    std::string text;
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::string("cannot be read: ") + std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(n) > PreferenceStore::kMaxFileBytes) {
            reason = "is larger than " + std::to_string(PreferenceStore::kMaxFileBytes) + " bytes";
            ok = false;
        } else {
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}

// The text written for the given values, exactly as Save writes it.
std::string Serialise(const std::map<std::string, std::variant<int32_t, std::string>>& values) {
    json root = json::object();
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) root[key] = *i;
        else root[key] = std::get<std::string>(value);
    }
    return root.dump(2) + "\n";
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
    // Set aside, not parsed: the parser and the copy below recurse per level.
    if (auto deep = FindJsonNestingBeyond(text)) {
        SetAside("is " + deep->Describe());
        return;
    }
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        SetAside(text.empty() ? "is empty" : "is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside("has a top level that is not an object");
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
            SetAside("has key \"" + key + "\" holding a " + value.type_name() + ", not an integer or a string");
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

void PreferenceStore::Save() { Save(Serialise(values_)); }

void PreferenceStore::Save(const std::string& text) {
    if (path_.empty()) return; // never opened: a store for tests that lives in memory
    std::string error = WriteFileAtomically(path_, text);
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
    // A file over the limit would be set aside by the next start, taking every
    // other value with it: refuse the one value instead, keeping the old one.
    auto next = values_;
    next[key] = value;
    std::string text = Serialise(next);
    if (text.size() > kMaxFileBytes) {
        Log::Warn("preference store: the value for \"" + key + "\" would make " + path_ + " larger than " +
                  std::to_string(kMaxFileBytes) + " bytes; it is not stored");
        return;
    }
    values_ = std::move(next);
    Save(text);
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
