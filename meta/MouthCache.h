#pragma once

#include "engine/render/RenderIds.h"
#include "run/IHeroFace.h"

#include <array>

namespace engine {
class RenderDevice;
}

// One mouth material per mouth state, shared by every face (hero and rivals alike): a copy of the
// first face's mouth material, made the first time a state is asked for.
class MouthCache {
public:
    // The state's cached material, or a new copy of templateMaterial stored under the state.
    // Invalid when the template is unknown to the device.
    [[nodiscard]] static engine::MaterialId GetMaterial(engine::RenderDevice& device, HeroMouthState state,
                                                        engine::MaterialId templateMaterial);
    // Forgets the cached materials; faces that hold one keep it (it stays on the device).
    static void Destroy();
    [[nodiscard]] static int CachedCount();

private:
    static inline std::array<engine::MaterialId, 6> cached{};
    // The device the cache belongs to: a new device (a new engine in the same process) starts afresh.
    static inline const engine::RenderDevice* cacheDevice = nullptr;
};
