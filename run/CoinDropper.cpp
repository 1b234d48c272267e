#include "run/CoinDropper.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

void CoinDropper::DeclareFields(engine::FieldSet<CoinDropper>& fields) {
    fields.Add("fx", &CoinDropper::fx).Add("enabledOnStart", &CoinDropper::enabledOnStart);
}

void CoinDropper::Awake() {
    // The effect is switched on when the dropper starts on the street; waking it now, with the
    // room, makes its particle state ahead of the run.
    if (engine::ParticleSystem* effect = fx.Get(); effect != nullptr && !effect->GetGameObject().ActiveSelf()) {
        effect->GetGameObject().SetActive(true);
        effect->GetGameObject().SetActive(false);
    }
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) return;
    // The coins wait under a root of their own that never moves: under the dropper they would
    // ride along with the room every frame. The scene's coin roots stay the coins dropped.
    engine::GameObject& holder = GetWorld().CreateObject(kHolderName);
    mHolder.Reset(&holder);
    mPrecreated.reserve(kPrecreatedCoins);
    for (int i = 0; i < kPrecreatedCoins; ++i) {
        // Made active, then put away, so the coin has woken (and taken its blocks) before it drops.
        engine::GameObject* coin = loader->Instantiate(kCoinTemplate, &holder.GetTransform(), false);
        if (coin == nullptr) break;
        coin->SetActive(false);
        mPrecreated.emplace_back(coin);
    }
}

void CoinDropper::OnDestroy() {
    // The coins never dropped go with their dropper; dropped ones live on until collected or culled.
    if (engine::GameObject* holder = mHolder.Get()) GetWorld().Destroy(*holder);
}

engine::GameObject* CoinDropper::TakeCoin() {
    while (!mPrecreated.empty()) {
        engine::GameObject* coin = mPrecreated.back().Get();
        mPrecreated.pop_back();
        if (coin == nullptr) continue;
        // A root, as a coin built on the spot is, with the template's own pose until placed.
        coin->GetTransform().SetParent(nullptr, false);
        return coin;
    }
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) return nullptr;
    engine::TemplateLoader::Options options;
    options.Active = false;
    return loader->Instantiate(kCoinTemplate, options);
}

void CoinDropper::Start() {
    if (enabledOnStart) SetEnabled(true);
}

void CoinDropper::SetEnabled(bool enabled) {
    if (mRunning) {
        StopRoutine(mRoutine);
        mRunning = false;
    }
    if (enabled) {
        mRoutine = StartRoutine(Drop());
        mRunning = true;
    }
    if (engine::ParticleSystem* effect = fx.Get()) effect->GetGameObject().SetActive(enabled);
}

engine::Routine CoinDropper::Drop() {
    for (;;) {
        co_await engine::WaitForSeconds(kDropSeconds);
        engine::GameObject* coin = TakeCoin();
        if (coin == nullptr) co_return;
        // At the dropper's z too: at the template's own z the coin would lie at the street's start
        // and be released at once.
        coin->GetTransform().SetPosition(GetTransform().Position());
        coin->SetActive(true);
        ++mDropped;
    }
}
