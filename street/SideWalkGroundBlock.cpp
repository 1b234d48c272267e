/*
 * Switches its object off in sky worlds; with no current environment it stays on.
 */
#include "street/SideWalkGroundBlock.h"

#include "engine/scene/GameObject.h"
#include "street/IStreetEnvironment.h"

void SideWalkGroundBlock::Awake() {
    const IStreetEnvironment* env = IStreetEnvironment::current;
    GetGameObject().SetActive(env == nullptr || !env->IsSkyWorld());
}
