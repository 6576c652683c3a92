#include "app/page_exports.h"

#include <string>
#include <string_view>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pip {

namespace {

GameHost* g_host = nullptr;
std::string g_answer;

eng::Object* FindPath(eng::World& world, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (eng::Object* root : world.RootObjects()) {
        if (root->name() != rootName || root->pendingDestroy()) continue;
        if (slash == std::string_view::npos) return root;
        if (eng::Object* o = root->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

} // namespace

void WebPageExports(GameHost& host, eng::Renderer&) { g_host = &host; }

} // namespace pip

// {"found":bool,"active":bool,"rect":[left,top,right,bottom],"text":"...","spriteVersion":N}:
// the rectangle in canvas pixels with rows from the top, as a screenshot has
// them; rect only once laid out, text only for a Text, spriteVersion only for
// an Image showing a sprite. The answer stays valid
// until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pipdash_inspect(const char* path) {
    nlohmann::json out = {{"found", false}};
    if (pip::g_host && path) {
        eng::World& world = pip::g_host->world();
        if (eng::Object* o = pip::FindPath(world, path)) {
            out["found"] = true;
            out["active"] = o->activeInHierarchy();
            if (const auto* rect = o->GetComponent<eng::RectTransform>(); rect && rect->laidOut()) {
                const float h = static_cast<float>(world.input.screenSize.y);
                const auto r = rect->screenRect();
                out["rect"] = {r.min.x, h - r.max.y, r.max.x, h - r.min.y};
            }
            if (const auto* text = o->GetComponent<eng::Text>()) out["text"] = text->text;
            // A sprite's version moves with each new picture (a playing clip's frames).
            if (const auto* image = o->GetComponent<eng::Image>(); image && image->sprite.asset)
                out["spriteVersion"] = image->sprite.asset->version;
        }
    }
    pip::g_answer = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return pip::g_answer.c_str();
}

// {"frames":N,"time":seconds}: the game clock, so the page's tests see
// whether the game runs or holds still (a hidden page).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pipdash_clock() {
    nlohmann::json out = {{"frames", 0}, {"time", 0.0}};
    if (pip::g_host) {
        const eng::World& world = pip::g_host->world();
        out["frames"] = world.time.frameCount;
        out["time"] = world.time.time;
    }
    pip::g_answer = out.dump();
    return pip::g_answer.c_str();
}
