#include "services/ServicesComponents.h"

#include "services/Analytics.h"
#include "services/LocalNotificationService.h"
#include "services/VideoAds.h"

void RegisterServicesComponents(engine::TypeRegistry& types) {
    RegisterSingleton<Analytics>(types, "Analytics");
    RegisterSingleton<VideoAds>(types, "VideoAds");
    RegisterSingleton<LocalNotificationService>(types, "LocalNotificationService");
}
