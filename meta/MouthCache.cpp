#include "meta/MouthCache.h"

#include "engine/render/RenderDevice.h"

engine::MaterialId MouthCache::GetMaterial(engine::RenderDevice& device, HeroMouthState state,
                                           engine::MaterialId templateMaterial) {
    if (cacheDevice != &device) {
        Destroy();
        cacheDevice = &device;
    }
    engine::MaterialId& slot = cached[static_cast<size_t>(state)];
    // A cached id must still name a copy of this mouth: a device made at a freed one's address
    // (a new engine in the same process) may hold something else under it.
    const engine::Material* held = slot.IsValid() ? device.GetMaterial(slot) : nullptr;
    const engine::Material* source = device.GetMaterial(templateMaterial);
    if (held != nullptr && source != nullptr && held->Texture == source->Texture) return slot;
    slot = device.CopyMaterial(templateMaterial);
    return slot;
}

void MouthCache::Destroy() {
    cached.fill(engine::MaterialId{});
    cacheDevice = nullptr;
}

int MouthCache::CachedCount() {
    int count = 0;
    for (const engine::MaterialId& id : cached) count += id.IsValid() ? 1 : 0;
    return count;
}
