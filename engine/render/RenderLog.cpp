/*
 * Forwards the renderer's error and info lines to the engine log.
 */
#include "engine/render/RenderLog.h"

#include "engine/log/Log.h"

namespace engine {

void RenderLogError(std::string_view text) {
    LogError(text);
}

void RenderLogInfo(std::string_view text) {
    LogInfo(text);
}

} // namespace engine
