#pragma once
// The domino puzzle's scene pieces built in code: the template set named
// "Dominos", the interface with the choice panel (three tiles, each a button
// over its hidden text widget, with two pip groups), the shuffler, the event
// hub, and helpers to build a section and to tap a tile on screen.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/dominos/missing_part_generator.h"
#include "game/dominos/random_domino_positioner.h"
#include "game/flow/game_events.h"
#include "game/ui/ui_manager.h"

namespace pip::test {

// Pip images per group: numbers 0 to 6.
constexpr int kPips = 7;

inline eng::Object* UiObject(eng::World& w, const std::string& name, eng::Object* parent, glm::vec2 pos = {0, 0},
                             glm::vec2 size = {100, 100}) {
    eng::Object* o = w.CreateObject(name, parent);
    auto& r = o->AddComponent<eng::RectTransform>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

struct Tile {
    eng::Object* tile = nullptr;
    eng::Object* button = nullptr;
    eng::Text* text = nullptr;
    eng::Object* right = nullptr;
    eng::Object* left = nullptr;
};

struct DominoPanel {
    eng::Object* canvas = nullptr;
    eng::Object* panel = nullptr;
    Tile tiles[3];
    RandomDominoPositioner* positioner = nullptr;
    UIManager* ui = nullptr;
    eng::Image* brainScale = nullptr;
};

// The interface object is named "UIManager", as in the scene; the section
// reaches it through the game's events.
inline DominoPanel BuildPanel(eng::World& w) {
    DominoPanel p;
    p.canvas = w.CreateObject("Canvas");
    p.canvas->AddComponent<eng::Canvas>();
    p.canvas->AddComponent<eng::RectTransform>();
    p.panel = UiObject(w, "DominosPanel", p.canvas, {0, 0}, {1080, 1920});
    auto& positioner = p.panel->AddComponent<RandomDominoPositioner>();
    p.positioner = &positioner;
    eng::Object* uiObject = w.CreateObject("UIManager");
    UIManager& ui = uiObject->AddComponent<UIManager>();
    p.ui = &ui;
    for (int i = 0; i < 3; ++i) {
        Tile& t = p.tiles[i];
        t.tile = UiObject(w, "Tile" + std::to_string(i + 1), p.panel, {-117.0f + 168.0f * i, 320}, {150, 300});
        t.button = UiObject(w, "Button", t.tile, {0, 0}, {150, 300});
        t.button->AddComponent<eng::Image>();
        auto& button = t.button->AddComponent<eng::Button>();
        eng::Handle<UIManager> handle(&ui);
        button.AddListener([handle] {
            if (UIManager* m = handle.Get()) m->ClickedDominoUI();
        });
        eng::Object* text = UiObject(w, "Text", t.button);
        t.text = &text->AddComponent<eng::Text>();
        t.right = UiObject(w, "Right", t.tile, {0, 75}, {150, 150});
        t.left = UiObject(w, "Left", t.tile, {0, -75}, {150, 150});
        for (eng::Object* group : {t.right, t.left})
            for (int n = 0; n < kPips; ++n) {
                eng::Object* pip = UiObject(w, std::to_string(n), group);
                pip->AddComponent<eng::Image>().raycastTarget = false;
                pip->SetActive(false);
            }
    }
    positioner.D1 = p.tiles[0].tile->GetComponent<eng::RectTransform>();
    positioner.D2 = p.tiles[1].tile->GetComponent<eng::RectTransform>();
    positioner.D3 = p.tiles[2].tile->GetComponent<eng::RectTransform>();
    ui.dominosPanel = p.panel;
    ui.randomDominoPositioner = &positioner;
    ui.d1 = p.tiles[0].text;
    ui.d2 = p.tiles[1].text;
    ui.d3 = p.tiles[2].text;
    ui.d1right = p.tiles[0].right;
    ui.d1left = p.tiles[0].left;
    ui.d2right = p.tiles[1].right;
    ui.d2left = p.tiles[1].left;
    ui.d3right = p.tiles[2].right;
    ui.d3left = p.tiles[2].left;
    eng::Object* brain = UiObject(w, "BrainScale", p.canvas);
    p.brainScale = &brain->AddComponent<eng::Image>();
    p.brainScale->raycastTarget = false;
    p.brainScale->SetFillAmount(0.5f);
    ui.BrainScale = p.brainScale;
    p.panel->SetActive(false);
    return p;
}

// The template set: children named by their ids, in order.
inline eng::Object* BuildDominoSet(eng::World& w, const std::vector<std::string>& ids) {
    eng::Object* set = w.CreateObject("Dominos");
    for (const std::string& id : ids) w.CreateObject(id, set);
    return set;
}

// Forty-six first pieces that are all `first`, then `rest`: the first draw
// always lands on `first`.
inline std::vector<std::string> SetStartingWith(const std::string& first, const std::vector<std::string>& rest) {
    std::vector<std::string> ids(MissingPartGenerator::kFirstPieceTemplates, first);
    ids.insert(ids.end(), rest.begin(), rest.end());
    return ids;
}

struct Section {
    eng::Object* root = nullptr;      // the segment, turned by the track
    eng::Object* generatorObject = nullptr;
    eng::Object* marker = nullptr;    // firstPartPosition
    MissingPartGenerator* generator = nullptr;
};

// A section whose parent yaw is `yaw`; the generator builds its chain when
// the section is awoken, with the values set here.
inline Section BuildSection(eng::World& w, float yaw, int pieces, glm::vec3 at = {0, 0, 0}) {
    Section s;
    {
        eng::World::BuildScope scope(w);
        s.root = w.CreateObject("TrackDominos");
        s.root->transform().SetPosition(at);
        s.root->transform().SetLocalEulerAngles({0, yaw, 0});
        s.generatorObject = w.CreateObject("Puzzle", s.root);
        s.marker = w.CreateObject("FirstPart", s.generatorObject);
        s.marker->transform().SetLocalPosition({0, 0, 3});
        s.generator = &s.generatorObject->AddComponent<MissingPartGenerator>();
        s.generator->numberOfMissingDominos = pieces;
        s.generator->firstPartPosition = s.marker;
    }
    w.Awaken(s.root);
    return s;
}

inline std::vector<std::string> PieceNames(const MissingPartGenerator& g) {
    std::vector<std::string> names;
    for (const auto& h : g.InstantiatedDominos) names.push_back(h.Get() ? h->name() : "<gone>");
    return names;
}

// A press and a release over the tile's button, a frame each, through the
// interface's hit test.
inline void TapTile(eng::World& w, eng::ScriptedInputBackend& input, const Tile& t, float dt = 1.0f / 60.0f) {
    const eng::UiRect r = t.button->GetComponent<eng::RectTransform>()->screenRect();
    const glm::vec2 centre = r.center();
    input.Down(centre);
    input.Up(centre);
    eng::RunFrame(w, dt, &input);
    eng::RunFrame(w, dt, &input);
}

} // namespace pip::test
