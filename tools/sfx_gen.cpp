// Writes every sound effect of the game as a 16-bit mono WAV file into the
// folder given on the command line. Run by the build; never hand-edited.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/sfx_recipes.h"
#include "tools/wav_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfx_gen OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& recipe : pip::gen::SfxRecipes()) {
        std::string path = (folder / (recipe.name + ".wav")).string();
        if (!pip::gen::WriteWav16(path, recipe.build().Samples(), pip::gen::kSampleRate, 1)) {
            std::fprintf(stderr, "sfx_gen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
