#pragma once

#include "ui/DialogHandler.h"

// The game's own rating prompt: later, never, or rate (which opens the store page). Dim clicks are
// blocked while it is open: the player answers it.
class DialogRateMe : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogRateMe";
    static constexpr int RATE_ASK = 0;
    static constexpr int RATE_NEVER_ASK = -1;
    static constexpr int RATE_RATED = 1;
    static constexpr const char* kRateKey = "RATE";
    static constexpr const char* kImpressionsKey = "RATE_IM";
    // The store address, a setting: {"rateUrl": "https://..."}.
    static constexpr const char* kStoreSettingsPath = "UI/StoreSettings";
    static constexpr const char* kOpenRateUrlMethod = "OpenRateUrlLater";
    static constexpr float kRateUrlDelaySeconds = 0.15f;

    int impressions = 0;

    static void DeclareMethods(engine::MethodSet<DialogRateMe>& methods);

    void Open() override;
    void Close() override;
    void OnClose() override;
    void OnLater();
    void OnNever();
    void OnRate();

    // True while the stored state still allows asking.
    [[nodiscard]] static bool ShouldAsk(const engine::World& world);
    // Opens the application's page in the store; false when no address is set or it cannot open.
    static bool OpenRateUrl(engine::World& world);

private:
    void Answer(const char* log, int state, const char* action);
    void OpenRateUrlLater();
};
