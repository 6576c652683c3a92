/*
 * Finds the tile button that continues the current domino section, or null when there is no
 * section or no tile fits. The name of the section's current piece decides first; matching numbers
 * are the fallback. It only reads the game's state and leaves the tap to the caller.
 */
#include "app/autoplay/domino_choice.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/dominos/domino_id.h"
#include "game/dominos/missing_part_generator.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

// A tile's button carries the tile's id as the name of its first child (the
// hidden text object).
eng::Button* TileButton(const eng::Handle<eng::Text>& text, std::string& id) {
    const eng::Text* t = text.Get();
    if (!t) return nullptr;
    eng::Object* button = t->object().parent();
    if (!button || !button->activeInHierarchy()) return nullptr;
    auto* b = button->GetComponent<eng::Button>();
    if (!b || !b->IsInteractable()) return nullptr;
    id = t->object().name();
    return b;
}

// The id must begin with the number the chain ends on, and exactly one live piece may bear its
// name: none or two is a refusal, as is an id that does not parse.
bool Fits(const MissingPartGenerator& section, const std::string& id) {
    const auto before = IdSecondPart(section.lastID);
    const auto first = IdFirstPart(id);
    if (!before || !first || *before != *first) return false;
    int named = 0;
    for (const auto& h : section.InstantiatedDominos)
        if (const eng::Object* o = h.Get(); o && o->name() == id) ++named;
    return named == 1;
}

} // namespace

eng::Button* FittingTile(const UIManager& ui) {
    const MissingPartGenerator* section = ui.currentDominoTrackScript.Get();
    if (!section) return nullptr;
    std::string expected;
    const int index = section->currentPieceindex;
    // An unusable index or a piece that is gone leaves expected empty, and Fits alone decides.
    if (!section->unOrthoArragngment && index >= 0 && index < static_cast<int>(section->InstantiatedDominos.size()))
        if (const eng::Object* piece = section->InstantiatedDominos[index].Get()) expected = piece->name();

    eng::Button* fitting = nullptr;
    for (const auto* text : {&ui.d1, &ui.d2, &ui.d3}) {
        std::string id;
        eng::Button* b = TileButton(*text, id);
        if (!b) continue;
        // The expected piece wins even over an earlier fit: if d1 fits but d3 bears the name, d3
        // is returned.
        if (!expected.empty() && id == expected) return b;
        if (!fitting && Fits(*section, id)) fitting = b;
    }
    return fitting;
}

} // namespace pip
