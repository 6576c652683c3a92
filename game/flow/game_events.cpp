#include "game/flow/game_events.h"

#include "engine/data/registry.h"

namespace pip {

eng::Handle<GameEvents> GameEvents::current;

void GameEvents::Awake() { current = this; }

void GameEvents::ExsitDominosPuzzle() { onExsitDominosPuzzle.Raise(); }

void GameEvents::GameStarted() { onGameStarted.Raise(); }

ENG_REGISTER_COMPONENT(GameEvents, 0) {
    type.Operation("ExsitDominosPuzzle", &GameEvents::ExsitDominosPuzzle)
        .Operation("GameStarted", &GameEvents::GameStarted);
}

} // namespace pip
