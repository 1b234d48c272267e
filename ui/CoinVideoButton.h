/*
 * Declares a video button whose reward amount and caption can be changed at run time.
 */
#pragma once

#include "ui/UIVideoButton.h"

namespace engine {
class AudioSource;
}
class LocalizedText;

// The free-coins button: a rewarded video for the "Free_Coins" placement gives coinAmount coins.
class CoinVideoButton : public UIVideoButton {
public:
    static constexpr const char* kTypeName = "CoinVideoButton";
    static constexpr const char* kCoinsSource = "video_free";
    // Looked up through MyLocalization and upper-cased before it is shown.
    static constexpr const char* kForFreeKey = "For free";

    // Read when the ad's callback runs, so a change made during the ad changes the payout.
    int coinAmount = 100;
    engine::Ref<LocalizedText> txtCoins;
    engine::Ref<engine::AudioSource> sfxCoin;

    static void DeclareFields(engine::FieldSet<CoinVideoButton>& fields);
    static void DeclareMethods(engine::MethodSet<CoinVideoButton>& methods);

    [[nodiscard]] int CoinAmount() const { return coinAmount; }
    // Also redraws the caption; writing coinAmount directly leaves the old number showing until
    // the next UpdateText.
    void SetCoinAmount(int amount);
    [[nodiscard]] bool IsCapOk() const override;
    void SetVisible(bool visible) override;
    void Reset();
    void UpdateText();
    void OnClicked();

protected:
    void EnableStep() override;
};
