#pragma once
// The game's sound effects, each a short recipe for the synthesiser. The
// names are the file stems the scene's sound manager refers to.
#include <string>
#include <vector>

#include "tools/synth.h"

namespace pip::gen {

struct SfxRecipe {
    std::string name;
    Sound (*build)();
};

const std::vector<SfxRecipe>& SfxRecipes();

} // namespace pip::gen
