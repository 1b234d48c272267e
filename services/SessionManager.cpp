#include "services/SessionManager.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "services/Analytics.h"

int SessionManager::GetSessionCounter() {
    // The store of the running game, reached through the facade that owns the counter.
    const engine::PrefsStore* store = Analytics::instance != nullptr ? Analytics::instance->GetWorld().Service<engine::PrefsStore>() : nullptr;
    return store != nullptr ? store->GetInt(kSessionKey, 0) : 0;
}
