#pragma once

#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "services/IAdsImpl.h"

// A development panel that imitates a rewarded video with two buttons, close with and without the
// reward. Nothing in the game calls it. Persistent, on its own object in "Start".
class VideoStub : public Singleton<VideoStub> {
public:
    // The fake video panel; set in the scene.
    engine::Ref<engine::GameObject> panelRewarded;
    VideoComplete CallbackVideoRewardedComplete;

    static void DeclareFields(engine::FieldSet<VideoStub>& fields);
    static void DeclareMethods(engine::MethodSet<VideoStub>& methods);

    // Keeps the callback and shows the panel and this object.
    void ShowRewardedAd(VideoComplete callback);
    // The panel's buttons: hide this object, then the kept callback with true or false.
    void OnClose();
    void OnCloseNoReward();

private:
    void Close(bool rewardedFlag);
};
