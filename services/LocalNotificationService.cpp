/*
 * Writes the player's answer to the preferences and flushes at once; without a store it is
 * dropped.
 */
#include "services/LocalNotificationService.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"

void LocalNotificationService::SetAuthorizationSetting(int setting) {
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) {
        store->SetInt(kAuthorizationKey, setting);
        (void)store->Flush();
    }
}
