// Writes every sound effect of the game as a mono Ogg Vorbis file into the
// folder given on the command line. Run by the build; never hand-edited.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/ogg_writer.h"
#include "tools/sfx_recipes.h"

namespace {

// Each sound's stream serial comes from its name, so a rebuild writes the
// same bytes (FNV-1a).
uint32_t SerialOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Quality 0.4 of libvorbis's scale keeps every sound's attack, level and tail
// within what the generated-sound tests pin, at about a tenth of PCM's size.
constexpr float kQuality = 0.4f;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfx_gen OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& recipe : pip::gen::SfxRecipes()) {
        std::string path = (folder / (recipe.name + ".ogg")).string();
        std::string error;
        if (!pip::gen::WriteOggVorbis(path, recipe.build().Samples(), pip::gen::kSampleRate, 1, kQuality,
                                      SerialOf(recipe.name), error)) {
            std::fprintf(stderr, "sfx_gen: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
