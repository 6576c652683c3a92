/*
 * Finds or makes the hub of a world and raises its two plain events; the last hub to awake takes
 * the static handle, which the lookup tries before it searches the world.
 */
#include "game/flow/game_events.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

eng::Handle<GameEvents> GameEvents::current;

void GameEvents::Awake() { current = this; }

GameEvents& GameEvents::Of(eng::World& world) {
    // A hub from another world, or one on an object about to be destroyed, is passed over here.
    if (GameEvents* hub = current.Get(); hub && &hub->world() == &world && !hub->object().pendingDestroy()) return *hub;
    if (GameEvents* hub = world.FindObjectOfType<GameEvents>(true)) return *hub;
    return world.CreateObject("GameEvents")->AddComponent<GameEvents>();
}

void GameEvents::ExsitDominosPuzzle() { onExsitDominosPuzzle.Raise(); }

void GameEvents::GameStarted() { onGameStarted.Raise(); }

ENG_REGISTER_COMPONENT(GameEvents, 0) {
    type.Operation("ExsitDominosPuzzle", &GameEvents::ExsitDominosPuzzle)
        .Operation("GameStarted", &GameEvents::GameStarted);
}

} // namespace pip
