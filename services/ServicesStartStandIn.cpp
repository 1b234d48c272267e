/*
 * Accepts the agreement before calling VideoAds::Init, so it is already in place by then; a
 * missing singleton is logged and does not stop the other step.
 */
#include "services/ServicesStartStandIn.h"

#include "engine/log/Log.h"
#include "services/Analytics.h"
#include "services/VideoAds.h"

void ServicesStartStandIn::Start() {
    if (Analytics::instance != nullptr) {
        Analytics::instance->isEulaAccepted = true;
    } else {
        engine::LogError("ServicesStartStandIn : no Analytics in the scene");
    }
    if (VideoAds::instance != nullptr) {
        VideoAds::instance->Init();
    } else {
        engine::LogError("ServicesStartStandIn : no VideoAds in the scene");
    }
}
