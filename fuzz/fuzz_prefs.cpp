// Feeds arbitrary bytes to the preference store as its file: it must open,
// answer and write again without crashing, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        eng::Log::SetStderrEnabled(false);
        fs::path d = fs::temp_directory_path() / ("pipdash-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    {
        std::FILE* f = std::fopen((dir / eng::PreferenceStore::kFileName).c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    eng::PreferenceStore store;
    store.Open(dir.string());
    (void)store.GetInt("Last_Level", 1);
    (void)store.GetString("score", "");
    (void)store.HasKey("IsSoundOn");
    store.SetInt("Last_Level", 2);
    store.SetString("score", "12.5");
    // Whatever the damaged file held, what was just written must read back.
    eng::PreferenceStore again;
    again.Open(dir.string());
    if (again.GetInt("Last_Level", -1) != 2 || again.GetString("score") != "12.5") __builtin_trap();
    return 0;
}
