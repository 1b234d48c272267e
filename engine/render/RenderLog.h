#pragma once

#include <string_view>

namespace engine {

// The renderer's one route to the engine log, so its lines can be redirected in one place.
void RenderLogError(std::string_view text);
void RenderLogInfo(std::string_view text);

} // namespace engine
