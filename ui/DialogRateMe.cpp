/*
 * Stores the player's answer to the rating prompt in the preferences and opens the store page on
 * request. The three buttons and a plain close all pass through Answer, which saves, logs and
 * plays the button sound. The saved state decides through ShouldAsk whether the prompt may come
 * back: later and close leave it askable, never and rate end it.
 */
#include "ui/DialogRateMe.h"

#include "core/AudioManager.h"
#include "engine/assets/Resources.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/TypeRegistry.h"
#include "services/Analytics.h"
#include "ui/DimController.h"

#include <nlohmann/json.hpp>

void DialogRateMe::DeclareMethods(engine::MethodSet<DialogRateMe>& methods) {
    methods.Add("OnLater", &DialogRateMe::OnLater)
        .Add("OnNever", &DialogRateMe::OnNever)
        .Add("OnRate", &DialogRateMe::OnRate)
        .Add(kOpenRateUrlMethod, &DialogRateMe::OpenRateUrlLater);
}

bool DialogRateMe::ShouldAsk(const engine::World& world) {
    const engine::PrefsStore* store = world.Service<engine::PrefsStore>();
    // A missing store and a key not yet written both count as RATE_ASK, so a new player can be
    // asked.
    return store == nullptr || store->GetInt(kRateKey, RATE_ASK) == RATE_ASK;
}

void DialogRateMe::Open() {
    DimController::disableDimClick = true;
    DialogHandler::Open();
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) {
        // Counts showings across sessions: a stored 2 becomes 3 here, and Answer reports that 3
        // with the action.
        impressions = store->GetInt(kImpressionsKey, 0) + 1;
        store->SetInt(kImpressionsKey, impressions);
        (void)store->Flush();
    }
}

void DialogRateMe::Close() {
    DialogHandler::Close();
    DimController::disableDimClick = false;
}

void DialogRateMe::Answer(const char* log, int state, const char* action) {
    engine::LogInfo(log);
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) {
        store->SetInt(kRateKey, state);
        (void)store->Flush();
    }
    if (Analytics::instance != nullptr) Analytics::instance->LogRateMeAction(action, std::to_string(impressions));
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfxButton();
}

void DialogRateMe::OnLater() {
    Answer("Rateme : Later", RATE_ASK, "later");
    Close();
}

void DialogRateMe::OnNever() {
    Answer("Rateme : Never", RATE_NEVER_ASK, "never");
    Close();
}

void DialogRateMe::OnRate() {
    Answer("Rate : ok", RATE_RATED, "ok");
    // The name must stay registered in DeclareMethods. The call comes 0.15 seconds later, so the
    // object has to outlive the close by that long.
    Invoke(kOpenRateUrlMethod, kRateUrlDelaySeconds);
    Close();
}

void DialogRateMe::OnClose() {
    // A close request after an answer must not overwrite it.
    if (!isOpen() || IsClosing()) return;
    // A dismissal is stored like "later", so the prompt may return.
    Answer("Rate : Close", RATE_ASK, "close");
    DialogHandler::OnClose();
}

void DialogRateMe::OpenRateUrlLater() { (void)OpenRateUrl(GetWorld()); }

bool DialogRateMe::OpenRateUrl(engine::World& world) {
    engine::Resources* resources = world.Service<engine::Resources>();
    const nlohmann::json* settings = resources != nullptr && resources->Exists(kStoreSettingsPath, engine::ResourceKind::Record)
                                         ? resources->LoadJson(kStoreSettingsPath)
                                         : nullptr;
    // The default iterator is only a placeholder: the test below checks settings before it touches
    // url.
    const auto url = settings != nullptr && settings->is_object() ? settings->find("rateUrl") : nlohmann::json::const_iterator();
    if (settings == nullptr || !settings->is_object() || url == settings->end() || !url->is_string()) {
        engine::LogError(std::string(kStoreSettingsPath) + ": field \"rateUrl\" is missing; no store page opens");
        return false;
    }
    engine::UrlOpener* opener = world.Service<engine::UrlOpener>();
    // Without a registered opener a temporary one is used, so the missing service alone does not
    // make this fail.
    if (opener == nullptr) {
        engine::UrlOpener local;
        return local.OpenUrl(url->get<std::string>());
    }
    return opener->OpenUrl(url->get<std::string>());
}
