/*
 * Stores flags as integers and encodes the default the same way, so one comparison serves stored
 * and missing keys.
 */
#include "core/PrefsExtension.h"

#include "engine/prefs/PrefsStore.h"

void PrefsExtension::SetBool(engine::PrefsStore& store, std::string_view key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}

bool PrefsExtension::GetBool(const engine::PrefsStore& store, std::string_view key, bool defaultValue) {
    return store.GetInt(key, defaultValue ? 1 : 0) > 0;
}
