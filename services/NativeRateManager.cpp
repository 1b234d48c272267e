/*
 * Counts the request, then calls back before returning; an empty callback is skipped.
 */
#include "services/NativeRateManager.h"

#include "engine/log/Log.h"

void NativeRateManager::RequestShow(Callback closedCallback) {
    ++requests;
    engine::LogInfo("NativeRateManager : review flow requested");
    if (closedCallback) closedCallback();
}
