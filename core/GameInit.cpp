#include "core/GameInit.h"

#include "core/CoinMultiplierEngine.h"
#include "core/ILocalization.h"
#include "core/IPrizeInventory.h"
#include "core/MyLocalization.h"
#include "engine/assets/Resources.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

void GameInit::Start() {
    engine::World& world = GetWorld();
    if (auto* platform = world.Service<engine::Platform>()) platform->TargetFrameRate = kTargetFrameRate;
    // Resizing replaces the tween manager, so only do it when the size differs.
    auto* tweens = world.Service<engine::TweenManager>();
    auto* engineContext = world.Service<engine::Engine>();
    if (engineContext != nullptr && (tweens == nullptr || tweens->Capacity() != kTweenCapacity)) {
        engineContext->SetTweenCapacity(kTweenCapacity);
    }
    // A test may install its own string table; the game reads the real one.
    if (ILocalization::instance != nullptr) {
        ILocalization::instance->Init();
    } else if (auto* resources = world.Service<engine::Resources>()) {
        MyLocalization::instance.Init(*resources);
    }
    if (IPrizeInventory::instance != nullptr) IPrizeInventory::instance->Init();
    CoinMultiplierEngine::instance.Init();
}
