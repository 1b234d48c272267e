/*
 * Binds each run-flow class to the name scene files use, so changing a string here breaks scenes
 * that hold the old one.
 */
#include "game/play/PlayComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/RunBot.h"
#include "game/play/RunFlowStandIn.h"

void RegisterPlayComponents(engine::TypeRegistry& types) {
    types.Register<GameStartStandIn>("GameStartStandIn");
    types.Register<RunFlowStandIn>("RunFlowStandIn");
    types.Register<RunBot>("RunBot");
}
