#include "run/CoinDropper.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

void CoinDropper::DeclareFields(engine::FieldSet<CoinDropper>& fields) {
    fields.Add("fx", &CoinDropper::fx).Add("enabledOnStart", &CoinDropper::enabledOnStart);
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
        auto* loader = GetWorld().Service<engine::TemplateLoader>();
        if (loader == nullptr) co_return;
        engine::TemplateLoader::Options options;
        options.Active = false;
        engine::GameObject* coin = loader->Instantiate(kCoinTemplate, options);
        if (coin == nullptr) co_return;
        // At the dropper's z too: at the template's own z the coin would lie at the street's start
        // and be released at once.
        coin->GetTransform().SetPosition(GetTransform().Position());
        coin->SetActive(true);
        ++mDropped;
    }
}
