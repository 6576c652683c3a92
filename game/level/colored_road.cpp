#include "game/level/colored_road.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace pip {

namespace {

// A blank, the degree sign (U+00B0 in UTF-8) and "C".
constexpr const char* kLabelSuffix = " \xC2\xB0" "C";

glm::vec4 Rgba8(int r, int g, int b, int a) {
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

} // namespace

std::string ColoredRoad::BlockLabel(int i) { return std::to_string(i * 10 - 100) + kLabelSuffix; }

bool ColoredRoad::BlockColor(int i, glm::vec4& rgba) {
    // Opaque: the blocks are solid, and the renderer would draw an alpha of
    // next to nothing as all but invisible.
    if (i >= 0 && i <= 5) rgba = Rgba8(0, 255, 255 - 35 * i, 255);
    else if (i >= 6 && i <= 11) rgba = Rgba8(15 * i, 255, 0, 255);
    else if (i >= 12 && i <= 20) rgba = Rgba8(255, std::min(255, 35 * std::abs(i - 20)), 0, 255);
    else return false;
    return true;
}

void ColoredRoad::Start() { GenerateColoredScale(); }

void ColoredRoad::GenerateColoredScale() {
    eng::Object* proto = coloredBlock.Get();
    if (!proto) return;
    for (int i = 0; static_cast<float>(i) < blocksCount + 1.0f; ++i) {
        // Under this object with the prototype's local placement, then moved
        // down the row.
        eng::Object* copy = eng::Instantiate(world(), *proto, &object());
        if (!copy) return;
        eng::Transform& tr = copy->transform();
        glm::vec3 p = proto->transform().localPosition();
        p.x -= static_cast<float>(i) * blockOffset;
        tr.SetLocalPosition(p);

        eng::Object* holder = copy->GetChild(0);
        eng::Object* label = holder ? holder->GetChild(0) : nullptr;
        // An interface text, or a text drawn in the world beside the track.
        eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr;
        eng::TextMesh* worldText = label ? label->GetComponent<eng::TextMesh>() : nullptr;
        if (!text && !worldText) return; // the prototype is built with its label
        if (text) text->text = BlockLabel(i);
        if (worldText) worldText->text = BlockLabel(i);

        auto* renderer = copy->GetComponent<eng::MeshRenderer>();
        if (!renderer) return;
        glm::vec4 rgba;
        if (BlockColor(i, rgba)) renderer->material.color = rgba;
    }
    proto->SetActive(false);
}

ENG_REGISTER_COMPONENT(ColoredRoad, 0) {
    type.Field("coloredBlock", &ColoredRoad::coloredBlock)
        .Field("blockOffset", &ColoredRoad::blockOffset)
        .Field("blocksCount", &ColoredRoad::blocksCount)
        .Operation("GenerateColoredScale", &ColoredRoad::GenerateColoredScale);
}

} // namespace pip
