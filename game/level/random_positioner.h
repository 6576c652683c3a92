#pragma once
// Shows a random half of its children and always hides at least one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
}

namespace pip {

class RandomPositioner : public eng::Behaviour {
public:
    void Start() override;

private:
    std::vector<eng::Handle<eng::Object>> children;
};

} // namespace pip
