/*
 * Refers to one anchor function per listed engine module, so the linker pulls in object files that
 * nothing else may name.
 */
#include "app/engine_link.h"

#include "engine/data/registry.h"

ENG_USE_LINK_ANCHOR(Ui);
ENG_USE_LINK_ANCHOR(Path);
ENG_USE_LINK_ANCHOR(Physics);
ENG_USE_LINK_ANCHOR(Render);
ENG_USE_LINK_ANCHOR(Camera);
ENG_USE_LINK_ANCHOR(Anim);
ENG_USE_LINK_ANCHOR(Audio);

namespace pip {

// Each call pairs with a macro line above; add both together.
void LinkEngineComponents() {
    EngLinkAnchor_Ui();
    EngLinkAnchor_Path();
    EngLinkAnchor_Physics();
    EngLinkAnchor_Render();
    EngLinkAnchor_Camera();
    EngLinkAnchor_Anim();
    EngLinkAnchor_Audio();
}

} // namespace pip
