#include "engine/platform/web_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void PersistSavedFiles() {
#ifdef __EMSCRIPTEN__
    // The page's shell defines the hook; a page without one keeps files in memory.
    EM_ASM({
        if (Module.pipdashPersist) Module.pipdashPersist();
    });
#endif
}

} // namespace eng
