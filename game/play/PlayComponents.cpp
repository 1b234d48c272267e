#include "game/play/PlayComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/RunBot.h"
#include "game/play/RunFlowStandIn.h"
#include "services/ServicesComponents.h"
#include "ui/UiGameComponents.h"

void RegisterPlayComponents(engine::TypeRegistry& types) {
    // The gameplay scene holds the interface's windows and the services they report to.
    RegisterServicesComponents(types);
    RegisterUiGameComponents(types);
    types.Register<GameStartStandIn>("GameStartStandIn");
    types.Register<RunFlowStandIn>("RunFlowStandIn");
    types.Register<RunBot>("RunBot");
}
