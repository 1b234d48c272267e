#pragma once

// The runner fixture plus what the camera rig needs: the real assets, the null renderer and the
// template loader. The rig template is instantiated before the runner starts, as in the run scene,
// so the runner finds it.

#include "RunnerFixture.h"

#include "engine/assets/Resources.h"
#include "engine/components/AnimComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioComponents.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/TemplateLoader.h"
#include "run/CameraFollow.h"
#include "run/CameraLookAt.h"
#include "run/CameraShake.h"
#include "run/CameraToneMapping.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace runtest {

class CameraRigFixture : public RunnerFixture {
protected:
    CameraRigFixture()
        : mResources(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets"),
          mRender(std::make_unique<engine::NullRenderDevice>(), mResources),
          mTemplates(mWorld, mResources) {
        engine::RegisterRenderComponents(mTypes);
        engine::RegisterAnimComponents(mTypes);
        engine::RegisterAudioComponents(mTypes);
        mWorld.SetService<engine::Resources>(&mResources);
        mWorld.SetService<engine::RenderSystem>(&mRender);
        mWorld.SetService<engine::TemplateLoader>(&mTemplates);
    }

    // The cameras unregister from the renderer, which goes before the base class's clean-up.
    ~CameraRigFixture() override {
        std::vector<engine::GameObject*> roots = mWorld.RootObjects();
        for (engine::GameObject* root : roots) mWorld.Destroy(*root);
        mWorld.RunEndOfFrame();
    }

    // The rig template, then the managers, the street and the runner, and their first frame.
    void BuildWithRig() {
        mRigObject = mTemplates.Instantiate("Objects/CameraRig");
        ASSERT_NE(mRigObject, nullptr);
        mRig = mRigObject->GetComponent<CameraFollow>();
        ASSERT_NE(mRig, nullptr);
        Build();
        mMain = mRig->renderCamera.Get();
        ASSERT_NE(mMain, nullptr);
        mShake = mMain->GetComponent<CameraShake>();
        mLookAt = mMain->GetComponent<CameraLookAt>();
        mAnimator = mRig->RigAnimator();
        ASSERT_NE(mShake, nullptr);
        ASSERT_NE(mLookAt, nullptr);
        ASSERT_NE(mAnimator, nullptr);
    }

    // The run as the start screen begins it, with the rig's start move played out.
    void StartRunWithCamera() {
        mGame->StartGame();
        mRunner->StartRun();
        mRig->SetGameStartCam();
        ASSERT_TRUE(FramesUntil([&] { return mAnimator->IsInState("Follow"); }, 180));
    }

    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame)) + 1); }

    // The pivot's turn about its own x axis, in degrees (the special views turn only about it).
    float PivotTilt() const {
        const glm::quat q = mRig->Pivot()->LocalRotation();
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }

    engine::Resources mResources;
    engine::RenderSystem mRender;
    engine::TemplateLoader mTemplates;

    engine::GameObject* mRigObject = nullptr;
    CameraFollow* mRig = nullptr;
    engine::Camera* mMain = nullptr;
    CameraShake* mShake = nullptr;
    CameraLookAt* mLookAt = nullptr;
    engine::Animator* mAnimator = nullptr;
};

} // namespace runtest
