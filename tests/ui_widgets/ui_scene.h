#pragma once
// A world with the interface system and one canvas, and helpers to add
// widgets to it and to tap at window points.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng::testing {

struct UiScene {
    World world;
    UiSystem ui{world};
    ScriptedInputBackend input;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    explicit UiScene(glm::ivec2 window = {540, 960}) {
        input.SetScreenSize(window);
        world.input.screenSize = window;
        canvasObject = world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    void SetWindow(glm::ivec2 window) {
        input.SetScreenSize(window);
        world.input.screenSize = window;
    }

    // A widget with its anchors at one point (the usual case).
    RectTransform& Widget(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                          glm::vec2 size) {
        Object* o = world.CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o->AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.pivot = pivot;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    Image& ImageWidget(const std::string& name, Object* parent, glm::vec2 centre, glm::vec2 size) {
        return Widget(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), centre, size).object().AddComponent<Image>();
    }

    void Frame() { RunFrame(world, 1.0f / 60.0f, &input); }
    void Frames(int n) { RunFrames(world, n, 1.0f / 60.0f, &input); }
    // Down in one frame, up in the next, as a quick finger gives it.
    void Tap(glm::vec2 windowPixel) {
        input.Down(windowPixel);
        input.Up(windowPixel);
        Frames(2);
    }
};

} // namespace eng::testing
