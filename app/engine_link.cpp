#include "app/engine_link.h"

#include "engine/data/registry.h"

ENG_USE_LINK_ANCHOR(Ui);

namespace pip {

void LinkEngineComponents() {
    EngLinkAnchor_Ui();
}

} // namespace pip
