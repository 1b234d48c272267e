/*
 * Ties the service components to the names scenes use for them. Singletons go through
 * RegisterSingleton and plain components through Register. Changing a string here breaks the
 * scenes that still use the old one.
 */
#include "services/ServicesComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "services/AdTransitionStandIn.h"
#include "services/AdsMediation.h"
#include "services/Analytics.h"
#include "services/AttributionService.h"
#include "services/LocalNotificationService.h"
#include "services/ServicesStartStandIn.h"
#include "services/VideoAds.h"
#include "services/VideoStub.h"

// A new service component needs its own line here before a scene can name it.
void RegisterServicesComponents(engine::TypeRegistry& types) {
    RegisterSingleton<Analytics>(types, "Analytics");
    RegisterSingleton<AttributionService>(types, "AttributionService");
    RegisterSingleton<VideoAds>(types, "VideoAds");
    RegisterSingleton<AdsMediation>(types, "AdsMediation");
    RegisterSingleton<VideoStub>(types, "VideoStub");
    types.Register<AdTransitionStandIn>("AdTransitionStandIn");
    types.Register<ServicesStartStandIn>("ServicesStartStandIn");
    RegisterSingleton<LocalNotificationService>(types, "LocalNotificationService");
}
