/*
 * Writes a tween's settings straight into its slot in the manager. Each call looks the slot up
 * again through the handle, so a chain on a refused, finished or killed tween falls through
 * harmlessly and still returns the builder. Settings used while the tween starts are accepted only
 * in the Waiting phase; the rest take effect when the manager next reads them.
 */
#include "engine/tween/TweenBuilder.h"

#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

namespace engine {

TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->Easing = ease;
        // The latest SetEase call wins, whichever overload it was; the curve's keys stay in the
        // slot unused.
        tween->UsesCurve = false;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(const AnimationCurve& curve) {
    if (auto* tween = mManager->Find(mHandle)) {
        // Copy-assignment reuses the slot's reserved key storage.
        tween->Curve = curve;
        tween->UsesCurve = true;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    if (auto* tween = mManager->Find(mHandle); tween != nullptr && tween->State == TweenManager::Phase::Waiting) {
        // The manager counts this same field down, so a call during the wait replaces the time
        // left: setting 1 after part of an earlier delay has passed waits a full second more.
        tween->Delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetLoops(int loops, LoopType type) {
    if (auto* tween = mManager->Find(mHandle)) {
        // Every negative count is stored as -1, and 0 plays once like 1.
        tween->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        tween->Loop = type;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetRelative(bool isRelative) {
    if (auto* tween = mManager->Find(mHandle); tween != nullptr && tween->State == TweenManager::Phase::Waiting) {
        tween->IsRelative = isRelative;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetTarget(const void* target) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->Target = target;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetLink(TweenLink alive) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->Link = std::move(alive);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetId(int id) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->Id = id;
        // A separate flag lets 0 serve as a real id.
        tween->HasId = true;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetUpdate(UpdateTime time) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->Time = time;
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(TweenCallback callback) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->OnUpdate = std::move(callback);
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnLoop(TweenCallback callback) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->OnLoop = std::move(callback);
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(TweenCallback callback) {
    if (auto* tween = mManager->Find(mHandle)) {
        tween->OnComplete = std::move(callback);
    }
    return *this;
}

} // namespace engine
