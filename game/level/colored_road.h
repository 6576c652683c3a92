#pragma once
// A row of numbered blocks forming a scale from -100 to 100, coloured from
// cyan through green and yellow to red, copied from one prototype block.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
}

namespace pip {

class ColoredRoad : public eng::Behaviour {
public:
    eng::Handle<eng::Object> coloredBlock;
    float blockOffset = 10.0f;
    float blocksCount = 20.0f;

    void Start() override;
    void GenerateColoredScale();

    // The label and 8-bit colour of block i; false for blocks past the table,
    // which keep the prototype's colour.
    static std::string BlockLabel(int i);
    static bool BlockColor(int i, glm::vec4& rgba);
};

} // namespace pip
