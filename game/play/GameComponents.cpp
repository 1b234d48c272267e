/*
 * Passes one registry through each area's own registration function, so a new component type
 * belongs in its area's function and only a new area needs a call here.
 */
#include "game/play/GameComponents.h"

#include "core/CoreComponents.h"
#include "game/play/PlayComponents.h"
#include "meta/MetaComponents.h"
#include "run/RunComponents.h"
#include "services/ServicesComponents.h"
#include "street/StreetComponents.h"
#include "ui/UiGameComponents.h"

void RegisterGameComponents(engine::TypeRegistry& types) {
    RegisterCoreComponents(types);
    RegisterRunComponents(types);
    RegisterStreetComponents(types);
    RegisterServicesComponents(types);
    RegisterUiGameComponents(types);
    RegisterMetaComponents(types);
    RegisterPlayComponents(types);
}
