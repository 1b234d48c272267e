/*
 * Loads the stage scene on the headless engine and drives its HeroRenderer, checking the result in
 * the loader's models, in the stored PlayerData and in the OnHeroModified event. The fixture
 * counts frames and notes the count at each event, so a test can tell how often and when a change
 * was reported. Head and hat changes play over many frames and need stepping, while a torso change
 * is complete when the call returns.
 */
#include "meta/HeroRenderer.h"

#include "HeroGame.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "meta/CharacterLoader.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"
#include "meta/ISelectContentAnalytics.h"
#include "engine/math/VectorMath.h"

#include <string>
#include <vector>

namespace herotest {
namespace {

// Keeps each call as "type id" in the order received, so one vector comparison checks content and
// order together.
class RecordingSelectContent final : public ISelectContentAnalytics {
public:
    std::vector<std::string> events;
    void LogSelectContent(std::string_view type, std::string_view id) override {
        events.push_back(std::string(type) + " " + std::string(id));
    }
};

class HeroStageTest : public HeroGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(mReady);
        ASSERT_TRUE(mEngine->Templates().LoadSceneObjects("Scenes/HeroStage", World().ActiveScene()));
        Step(3);
        mStage = World().FindObjectOfType<HeroRenderer>();
        ASSERT_NE(mStage, nullptr);
        mLoader = mStage->characterLoader.Get();
        ASSERT_NE(mLoader, nullptr);
        // Added after the settling frames, so events raised while the scene starts are not
        // recorded. The event is static and the handler captures this fixture, which is why
        // TearDown has to remove it.
        mToken = HeroRenderer::OnHeroModified.Add([this] { mModifiedAt.push_back(mFrame); });
    }
    void TearDown() override { HeroRenderer::OnHeroModified.Remove(mToken); }
    // The count rises after the step: an event raised during the first counted frame is noted as
    // 0, and one raised between steps gets the number of frames done so far.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            ++mFrame;
        }
    }

    HeroRenderer* mStage = nullptr;
    CharacterLoader* mLoader = nullptr;
    engine::EventToken mToken;
    std::vector<int> mModifiedAt;
    int mFrame = 0;
};

// The stage hero's head turns to the stage camera.
TEST_F(HeroStageTest, TheHeadLooksAtTheCamera) {
    // Turned well away from the camera: only the look-at brings the face round.
    mStage->heroRoot->GetTransform().SetRotation(engine::Transform::EulerToQuat({0.0f, 60.0f, 0.0f}));
    Frames(30);
    engine::GameObject* camera = World().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    engine::Transform* head = mLoader->GetTransform().Find("Root/Pelvis/Chest/Head");
    ASSERT_NE(head, nullptr);
    // Both vectors have unit length, so their dot product is the cosine of the angle between them:
    // 0.95 allows about 18 degrees, while a head left 60 degrees off would give only 0.5.
    const glm::vec3 toCamera = glm::normalize(camera->GetTransform().Position() - head->Position());
    EXPECT_GT(glm::dot(head->Forward(), toCamera), 0.95f);
}

TEST_F(HeroStageTest, StartsWithTheWornItemsAndNeverCullsTheTorsos) {
    EXPECT_EQ(mStage->currentHeadId, "01-HeadSnowman");
    EXPECT_EQ(mStage->currentHatId, "01-PainterCap");
    EXPECT_EQ(mStage->currentTorsoId, "01-body_default");
    std::vector<HeroTorsoController*> torsos;
    mLoader->GetGameObject().GetComponentsInChildren(torsos, true);
    // Bounds far larger than the model keep the torso inside the camera's view in any pose.
    for (HeroTorsoController* torso : torsos) {
        EXPECT_FLOAT_EQ(torso->GetRenderer()->LocalBounds().Extents().x, 5555.0f) << torso->id();
    }
}

// A head change shrinks the head, swaps it, grows the new one and makes the hat hop; the event
// comes once, at the end; picking it again does nothing.
TEST_F(HeroStageTest, AHeadChangeAnimatesAndRaisesTheEventOnceAtItsEnd) {
    // Taken before the change, as the hop and the landing are measured from this height.
    const float hatRest = mLoader->hatController->GetTransform().LocalPosition().y;
    mStage->LoadHead("04-HeadBear");
    // The choice is stored at once, before a single frame of the animation has run.
    EXPECT_EQ(mData->GetHeroHead(), "04-HeadBear");
    float highestHat = hatRest;
    // Starts above any scale the head is expected to have, so the first sample replaces it.
    float smallestHead = 10.0f;
    // The controllers are fetched again in every frame because the change replaces the head model;
    // a reference that is empty in some frame is skipped.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        if (HeroHatController* hat = mLoader->hatController.Get()) highestHat = std::max(highestHat, hat->GetTransform().LocalPosition().y);
        if (HeroHeadController* head = mLoader->headController.Get()) smallestHead = std::min(smallestHead, head->GetTransform().LocalScale().x);
    }
    EXPECT_EQ(mLoader->headController->id(), "04-HeadBear");
    EXPECT_LT(smallestHead, 0.3f);
    EXPECT_NEAR(highestHat, hatRest + 0.2f, 0.03f) << "the hat hops";
    EXPECT_NEAR(mLoader->hatController->GetTransform().LocalPosition().y, hatRest, 1e-3f) << "and lands again";
    EXPECT_NEAR(mLoader->headController->GetTransform().LocalScale().x, mLoader->headScale.x, 1e-3f);
    ASSERT_EQ(mModifiedAt.size(), 1u);
    // 0.6 s is 36 frames at 60 frames a second; the range of 34 to 40 leaves a little room for how
    // the two phases round to whole frames.
    EXPECT_GE(mModifiedAt[0], 34) << "after 0.1 s + 0.5 s";
    EXPECT_LE(mModifiedAt[0], 40);

    mStage->LoadHead("04-HeadBear");
    // As long as the first wait, so a second animation would have had time to raise its event.
    Frames(50);
    EXPECT_EQ(mModifiedAt.size(), 1u) << "a repeated pick does nothing";
}

TEST_F(HeroStageTest, AHatChangeLeavesTheHeadAndATorsoChangeIsImmediate) {
    const glm::vec3 headPosition = mLoader->headController->GetTransform().LocalPosition();
    mStage->LoadHat("05-Cowboy");
    Frames(50);
    EXPECT_EQ(mLoader->hatController->id(), "05-Cowboy");
    // An exact comparison on purpose: the head must not move at all during a hat change.
    EXPECT_EQ(mLoader->headController->GetTransform().LocalPosition(), headPosition);
    EXPECT_NEAR(mLoader->hatController->GetTransform().LocalScale().x, mLoader->hatScale.x, 1e-3f);
    EXPECT_EQ(mModifiedAt.size(), 1u);

    mStage->LoadTorso("03-body_dress");
    // No frame has run since the call, so the event must have been raised inside LoadTorso. It is
    // the second one, after the hat's.
    EXPECT_EQ(mModifiedAt.size(), 2u);
    EXPECT_EQ(mLoader->torsoController->id(), "03-body_dress");
    EXPECT_EQ(mData->GetHeroTorso(), "03-body_dress");
    mStage->LoadTorso("03-body_dress");
    EXPECT_EQ(mModifiedAt.size(), 2u);
}

TEST_F(HeroStageTest, SelectedContentIsLoggedTorsoHatHead) {
    RecordingSelectContent recorder;
    // The static pointer refers to a local object, so it is cleared again before the recorder goes
    // out of scope.
    ISelectContentAnalytics::current = &recorder;
    mStage->LoadTorso("02-body_suit");
    mStage->LogSelectedContent();
    ISelectContentAnalytics::current = nullptr;
    const std::vector<std::string> expected = {"hero 02-body_suit", "hero 01-PainterCap", "hero 01-HeadSnowman"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(HeroStageTest, ThePhotoTurnsTheHeroToItsStartAndHidesTheShadow) {
    engine::GameObject* root = mStage->heroRoot.Get();
    // The rotation the hero has after loading is the one the photo pose must return to. The 70
    // degree turn makes the two differ, so both the pose and its undoing are visible in the
    // checks.
    const glm::quat start = root->GetTransform().Rotation();
    root->GetTransform().SetRotation(engine::Transform::EulerToQuat({0.0f, 70.0f, 0.0f}));
    const glm::quat turned = root->GetTransform().Rotation();
    mStage->SetSnapshotPose();
    EXPECT_FALSE(mStage->shadowPlane->ActiveSelf());
    EXPECT_TRUE(engine::VectorMath::Approximately(root->GetTransform().Rotation(), start));
    mStage->ResetSnapshotPose();
    EXPECT_TRUE(mStage->shadowPlane->ActiveSelf());
    EXPECT_TRUE(engine::VectorMath::Approximately(root->GetTransform().Rotation(), turned));
}

// A prize worn without the stage: stored, and every hero model reloads on the event.
TEST_F(HeroStageTest, UpdateHatStoresItAndTheHeroesReload) {
    HeroRenderer::UpdateHat("06-Chef");
    EXPECT_EQ(mData->GetHeroHat(), "06-Chef");
    // The event is raised within the static call itself; no frame is stepped here.
    EXPECT_EQ(mModifiedAt.size(), 1u);
}

} // namespace
} // namespace herotest
