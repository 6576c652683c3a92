// Writes the game's icon as PNG files, one per icon theme size
// (pipdash_16.png ... pipdash_256.png), into the folder given on the command
// line. Run by the build; the install puts them where desktops look.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/icon_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_gen OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int size : pip::gen::IconSizes()) {
        const std::string path = (folder / ("pipdash_" + std::to_string(size) + ".png")).string();
        const auto rgba = pip::gen::DrawIcon(size);
        if (!stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
            std::fprintf(stderr, "icon_gen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
