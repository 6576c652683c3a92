// The interface's share of a frame, on an interface the size of the game's:
// a HUD, the domino panel, the won and lost panels and the settings panel
// (about 220 widgets, 40 of them texts, 30 buttons), half of it hidden as it
// is during play.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace eng;

namespace {

struct Interface {
    std::unique_ptr<Renderer> renderer = Renderer::CreateNull(); // outlives the textures it holds
    World world;
    UiSystem ui{world};
    std::vector<Text*> texts;

    Interface() {
        ui.SetRenderer(renderer.get());
        world.input.screenSize = {540, 960};
        Object* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        auto rounded = SpriteFactory::Make({SpriteShape::RoundedRect, 96, 96, 40.0f});
        auto pip = Sprite::FromPixels(SpriteFactory::Pip(48));
        for (int p = 0; p < 6; ++p) {
            Object* panel = Add(canvas, "Panel", {0, 0}, {900, 1400}, rounded, true);
            panel->SetActive(p < 3); // the end and settings panels wait hidden
            for (int i = 0; i < 5; ++i) {
                Object* button = Add(panel, "Button", {0, -500.0f + 200 * i}, {500, 150}, rounded, true);
                button->AddComponent<Button>().AddListener([] {});
                AddText(button, "BUTTON " + std::to_string(i));
            }
            for (int i = 0; i < 20; ++i) Add(panel, "Pip", {-400.0f + 40 * i, 600}, {36, 36}, pip, false);
            for (int i = 0; i < 2; ++i) AddText(panel, "Money 1.234 M");
        }
    }
    Object* Add(Object* parent, const char* name, glm::vec2 pos, glm::vec2 size, std::shared_ptr<Sprite> sprite,
                bool sliced) {
        Object* o = world.CreateObject(name, parent);
        auto& rt = o->AddComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        auto& img = o->AddComponent<Image>();
        img.SetSprite(std::move(sprite));
        img.imageType = sliced ? ImageType::Sliced : ImageType::Simple;
        return o;
    }
    void AddText(Object* parent, const std::string& s) {
        Object* o = world.CreateObject("Text", parent);
        auto& rt = o->AddComponent<RectTransform>();
        rt.sizeDelta = {400, 100};
        auto& t = o->AddComponent<Text>();
        t.text = s;
        t.fontSize = 56;
        texts.push_back(&t);
    }
};

// Layout, the hit test of a held pointer and the pressed look.
void BM_UiBeginFrame(benchmark::State& state) {
    Interface f;
    f.world.input.pointerPosition = {270, 300};
    f.world.input.pointerHeld = true;
    for (auto _ : state) f.ui.BeginFrame();
    state.counters["graphics"] = double(f.ui.drawList().size());
}
BENCHMARK(BM_UiBeginFrame)->Unit(benchmark::kMicrosecond);

// The frame's quads, every text already rasterised.
void BM_UiBuildQuads(benchmark::State& state) {
    Interface f;
    std::vector<UiQuad> quads;
    f.ui.BuildQuads(quads, {540, 960});
    for (auto _ : state) {
        quads.clear();
        f.ui.BuildQuads(quads, {540, 960});
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = double(quads.size());
}
BENCHMARK(BM_UiBuildQuads)->Unit(benchmark::kMicrosecond);

// The same with one money text changing every frame, as during a coin run.
void BM_UiBuildQuadsOneTextChanging(benchmark::State& state) {
    Interface f;
    std::vector<UiQuad> quads;
    f.ui.BuildQuads(quads, {540, 960});
    int n = 0;
    for (auto _ : state) {
        f.texts[6]->text = std::to_string(++n % 1000) + " "; // on a shown panel
        quads.clear();
        f.ui.BuildQuads(quads, {540, 960});
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_UiBuildQuadsOneTextChanging)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
