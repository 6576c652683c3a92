/*
 * Builds a FeedbackSet (vibration pattern, camera shake, screen flash) from JSON and registers the
 * loader for it. The loader takes the set either from the library entry itself or from a separate
 * file, and both ways end in ParseFeedbackSet. Checking is strict: an unknown key, a wrong type or
 * a number outside its range throws DataError, so no partly read set is returned. The helpers pass
 * along a where string so that messages can point at the exact field.
 */
#include "engine/platform/feedback_asset.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"

namespace eng {

namespace {

using nlohmann::json;

// Rejecting unknown keys turns a misspelt optional key, such as "shak", into an error instead of
// an effect that silently never plays.
void OnlyKeys(const json& obj, std::initializer_list<std::string_view> allowed, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed) known = known || it.key() == k;
        if (!known) throw DataError("unknown key \"" + it.key() + "\"" + (where.empty() ? "" : " in " + where));
    }
}

// The key must already be known to exist, since operator[] on a const json does not handle a
// missing one; callers test contains first. The result refers into parent and is valid only as
// long as parent is.
const json& Object(const json& parent, const char* key) {
    const json& v = parent[key];
    if (!v.is_object()) throw DataError(std::string("\"") + key + "\" must be an object, not " + v.dump());
    return v;
}

// The key is required and both bounds are allowed values.
float Number(const json& obj, const std::string& key, const std::string& where, float min, float max) {
    if (!obj.contains(key)) throw DataError(where + "." + key + " is missing");
    const json& v = obj[key];
    if (!v.is_number()) throw DataError(where + "." + key + " must be a number, not " + v.dump());
    const float f = JsonFloat(v);
    if (f < min || f > max)
        throw DataError(where + "." + key + " must be between " + std::to_string(min) + " and " + std::to_string(max) +
                        ", not " + v.dump());
    return f;
}

int Milliseconds(const json& v, const std::string& where) {
    // The range is tested as long long before narrowing to int, so a huge value cannot wrap into
    // the accepted range. A number written as 5.0 is refused, because JSON stores it as floating
    // point.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 60000)
        throw DataError(where + " must be a whole number of milliseconds (0 to 60000), not " + v.dump());
    return v.get<int>();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColour(const json& v, const std::string& where) {
    const std::string expected = where + " must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\", not " + v.dump();
    // Alpha stays 1 when the input gives only three channels.
    float c[4] = {1, 1, 1, 1};
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw DataError(expected);
        // Each step reads two digits, and i / 2 maps positions 1, 3, 5 and 7 to channels 0 to 3.
        // "#FF8000" gives 1, 128/255 (about 0.5) and 0.
        for (size_t i = 1; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) throw DataError(expected);
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw DataError(expected);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw DataError(expected);
            c[i] = JsonFloat(v[i]);
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

std::vector<VibrationStep> ReadPattern(const json& pattern) {
    if (!pattern.is_array()) throw DataError("\"pattern\" must be a list of steps, not " + pattern.dump());
    std::vector<VibrationStep> steps;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const json& item = pattern[i];
        const std::string where = "pattern[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            // A bare number is a step at full strength: 50 means 50 ms at intensity 1. Other
            // non-object items, such as text, are refused by Milliseconds.
            steps.push_back({Milliseconds(item, where), 1.0f});
            continue;
        }
        OnlyKeys(item, {"ms", "intensity"}, where);
        if (!item.contains("ms")) throw DataError(where + ".ms is missing");
        // The object form must state its intensity; there is no default here.
        steps.push_back({Milliseconds(item["ms"], where + ".ms"), Number(item, "intensity", where, 0, 1)});
    }
    return steps;
}

} // namespace

FeedbackSet ParseFeedbackSet(const json& j, const std::string& name) {
    if (!j.is_object()) throw DataError("a feedback set must be an object, not " + j.dump());
    OnlyKeys(j, {"name", "pattern", "shake", "flash"}, "");
    FeedbackSet set;
    // The caller's name is only a default, which a "name" key in the JSON replaces.
    set.name = name;
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw DataError("\"name\" must be a text, not " + j["name"].dump());
        set.name = j["name"].get<std::string>();
    }
    // Each part is optional, and one that is absent keeps the FeedbackSet's default.
    if (j.contains("pattern")) set.pattern = ReadPattern(j["pattern"]);
    if (j.contains("shake")) {
        const json& s = Object(j, "shake");
        OnlyKeys(s, {"amplitude", "duration"}, "shake");
        set.shake = CameraShake{Number(s, "amplitude", "shake", 0, 1e6f), Number(s, "duration", "shake", 0, 60)};
    }
    if (j.contains("flash")) {
        const json& f = Object(j, "flash");
        OnlyKeys(f, {"color", "duration"}, "flash");
        if (!f.contains("color")) throw DataError("flash.color is missing");
        set.flash = ScreenFlash{ReadColour(f["color"], "flash.color"), Number(f, "duration", "flash", 0, 60)};
    }
    return set;
}

// An empty path means the set is written inside the entry; otherwise the entry may hold only
// "kind" and "file".
std::shared_ptr<FeedbackSet> LoadFeedbackAsset(const std::string& path, const json& entry) {
    if (path.empty()) {
        json set = entry;
        // "kind" belongs to the library entry, and OnlyKeys would reject it as unknown. The entry
        // is const, so it is removed from a copy.
        set.erase("kind");
        return std::make_shared<FeedbackSet>(ParseFeedbackSet(set, ""));
    }
    if (entry.is_object())
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "kind" && it.key() != "file")
                throw DataError("\"" + it.key() + "\" beside \"file\": give the set in its file or in the entry, not both");
    const json doc = ReadJsonFile(path);
    try {
        // The file's stem is the default name: "sets/hit.json" gives "hit".
        return std::make_shared<FeedbackSet>(ParseFeedbackSet(doc, std::filesystem::path(path).stem().string()));
    } catch (DataError& e) {
        // ParseFeedbackSet knows nothing of files, so the path is added to its error here.
        throw e.InFile(path);
    }
}

void RegisterFeedbackLoader(AssetLibrary& library) {
    library.RegisterLoader<FeedbackSet>("feedback", [](const std::string& path, const nlohmann::json& entry) {
        return LoadFeedbackAsset(path, entry);
    });
}

} // namespace eng
