/*
 * Shows a fake rewarded video and turns either button into one answer for the callback kept by
 * ShowRewardedAd; a newer call replaces a callback still waiting.
 */
#include "services/VideoStub.h"

void VideoStub::DeclareFields(engine::FieldSet<VideoStub>& fields) { fields.Add("panelRewarded", &VideoStub::panelRewarded); }

void VideoStub::DeclareMethods(engine::MethodSet<VideoStub>& methods) {
    methods.Add("OnClose", &VideoStub::OnClose).Add("OnCloseNoReward", &VideoStub::OnCloseNoReward);
}

void VideoStub::ShowRewardedAd(VideoComplete callback) {
    CallbackVideoRewardedComplete = std::move(callback);
    if (engine::GameObject* panel = panelRewarded.Get()) panel->SetActive(true);
    GetGameObject().SetActive(true);
}

void VideoStub::OnClose() { Close(true); }

void VideoStub::OnCloseNoReward() { Close(false); }

void VideoStub::Close(bool rewardedFlag) {
    // Hidden before the callback runs, so a callback that calls ShowRewardedAd again leaves the
    // object visible and its new callback kept.
    GetGameObject().SetActive(false);
    // Taken first, so a second press has nothing to call.
    VideoComplete callback = std::move(CallbackVideoRewardedComplete);
    CallbackVideoRewardedComplete = nullptr;
    if (callback) callback(rewardedFlag);
}
