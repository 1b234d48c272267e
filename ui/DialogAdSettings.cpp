/*
 * Asks for the advertising consent and reports to the opener whether an answer was given. Open
 * records the caller's screen name, callback and dim, then puts the dialog on the stack; the yes
 * and no handlers store the answer and log it with that screen name. Every handler ends in Close,
 * which undoes the stack and dim steps before calling back.
 */
#include "ui/DialogAdSettings.h"

#include "core/AudioManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "services/Analytics.h"
#include "services/VideoAds.h"
#include "ui/DialogStack.h"
#include "ui/DimController.h"

void DialogAdSettings::DeclareFields(engine::FieldSet<DialogAdSettings>& fields) {
    fields.Add("closeButton", &DialogAdSettings::closeButton);
}

void DialogAdSettings::DeclareMethods(engine::MethodSet<DialogAdSettings>& methods) {
    methods.Add("OnYes", &DialogAdSettings::OnYes).Add("OnNo", &DialogAdSettings::OnNo).Add("OnClose", &DialogAdSettings::OnClose);
}

void DialogAdSettings::Start() {
    if (engine::Button* close = closeButton.Get()) {
        close->GetGameObject().SetActive(VideoAds::GetGdpr() != VideoAds::GdprSetting::NotSet);
    }
}

void DialogAdSettings::Open(const std::string& openedFrom, Callback callback, DimController* dim) {
    screen = openedFrom;
    OnClosedCallback = std::move(callback);
    dimController.Reset(dim);
    DialogStack::Push(this);
    // The local pointer may be null: the dialog then opens without a dim, and Close skips the
    // hide.
    if (dim != nullptr) dim->Show(this, true);
}

void DialogAdSettings::OnYes() {
    engine::LogInfo("Ad settings: Yes");
    // Stored before Close, so the callback already finds the new consent when it runs.
    VideoAds::SetGdpr(VideoAds::GdprSetting::Yes);
    if (Analytics::instance != nullptr) Analytics::instance->LogGdprAction("yes", screen);
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfxButton();
    Close(true);
}

void DialogAdSettings::OnNo() {
    engine::LogInfo("Ad settings: No");
    VideoAds::SetGdpr(VideoAds::GdprSetting::No);
    if (Analytics::instance != nullptr) Analytics::instance->LogGdprAction("no", screen);
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfxButton();
    Close(true);
}

void DialogAdSettings::OnClose() {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfxButton();
    Close(false);
}

// The flag is true after yes or no and false after a plain close. The object is not deactivated
// here; that is left to the callback.
void DialogAdSettings::Close(bool settingsUpdated) {
    DialogStack::Pop(this);
    if (DimController* dim = dimController.Get()) dim->Hide(true);
    if (OnClosedCallback) {
        // Calling a copy keeps the running function alive even if the callback replaces or clears
        // the member.
        Callback callback = OnClosedCallback;
        callback(settingsUpdated);
    }
}
