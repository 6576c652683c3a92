#pragma once
// The scene's event hub: the puzzle tells the runner that a puzzle is done.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace pip {

class GameEvents : public eng::Behaviour {
public:
    static eng::Handle<GameEvents> current;

    eng::Event onExsitDominosPuzzle;
    eng::Event onGameStarted;

    void Awake() override;

    void ExsitDominosPuzzle();
    void GameStarted();
};

} // namespace pip
