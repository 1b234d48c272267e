/*
 * Shows a coin offer and pays it out when a rewarded video ends with a reward. A click hands
 * VideoAds a callback; that callback credits coinAmount through CurrencyEngine, plays the coin
 * sound and then refreshes the button from the current ad state. Visibility and step handling
 * extend UIVideoButton, with the caption and image handled here first.
 */
#include "ui/CoinVideoButton.h"

#include "core/AudioManager.h"
#include "core/CurrencyEngine.h"
#include "core/LocalizedText.h"
#include "core/MyLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/UnicodeCase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/VideoAds.h"

#include <fmt/format.h>

void CoinVideoButton::DeclareFields(engine::FieldSet<CoinVideoButton>& fields) {
    fields.Add("coinAmount", &CoinVideoButton::coinAmount)
        .Add("txtCoins", &CoinVideoButton::txtCoins)
        .Add("sfxCoin", &CoinVideoButton::sfxCoin);
}

void CoinVideoButton::DeclareMethods(engine::MethodSet<CoinVideoButton>& methods) {
    methods.Add("OnClicked", &CoinVideoButton::OnClicked).Add("Reset", &CoinVideoButton::Reset);
}

void CoinVideoButton::SetCoinAmount(int amount) {
    coinAmount = amount;
    UpdateText();
}

void CoinVideoButton::UpdateText() {
    LocalizedText* text = txtCoins.Get();
    // The caption is optional: without one, the amount still changes and is still paid.
    if (text == nullptr) return;
    const std::string forFree = engine::UnicodeCase::ToUpper(MyLocalization::instance.GetString(kForFreeKey));
    text->SetText(fmt::format("<sprite index=\"Coin\"><color=#FFDC00>+{0}</color>\\n{1}", coinAmount, forFree));
}

void CoinVideoButton::EnableStep() {
    // Redrawn before the base step, so the caption holds the current amount and language by then.
    UpdateText();
    UIVideoButton::EnableStep();
}

bool CoinVideoButton::IsCapOk() const {
    // A missing ad service counts as not capped; only a reported cap makes this false.
    return VideoAds::instance == nullptr || !VideoAds::instance->IsCapped(VideoAds::PLACEMENT_FREE_COINS);
}

void CoinVideoButton::SetVisible(bool visible) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(visible);
    if (LocalizedText* text = txtCoins.Get()) text->GetGameObject().SetActive(visible);
    UIVideoButton::SetVisible(visible);
}

// Acts on the whole object, where SetVisible switches the image and the caption separately.
void CoinVideoButton::Reset() { GetGameObject().SetActive(isVideoAdReady()); }

void CoinVideoButton::OnClicked() {
    if (VideoAds::instance == nullptr) return;
    // The ad may outlast this component, so the callback holds a Ref and gives up when it comes
    // back null.
    engine::Ref<CoinVideoButton> self(this);
    VideoAds::instance->ShowRewarded(VideoAds::PLACEMENT_FREE_COINS, [self](bool rewarded) {
        CoinVideoButton* me = self.Get();
        if (me == nullptr) return;
        if (rewarded && CurrencyEngine::instance != nullptr) {
            CurrencyEngine::instance->CollectCoins(me->coinAmount, kCoinsSource);
            CurrencyEngine::instance->CommitCoins(&me->GetTransform(), 0.0f);
            CurrencyEngine::instance->PushAnalytics();
            if (AudioManager::instance != nullptr) AudioManager::instance->PlayDelayLoopSfx(me->sfxCoin.Get(), 0.5f, 12);
        }
        // Runs with or without a reward, since showing an ad can change whether another is ready.
        me->HandleOnAdsStateUpdated(me->isVideoAdReady());
    });
}
