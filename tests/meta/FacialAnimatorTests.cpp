/*
 * Checks the hero's face: the mouth picture and its shared materials, random blinking, rolling
 * eyes at a death, and photo poses. Two plain tests go through tables of mouth offsets and death
 * draws; the others make a head or a whole hero, call FacialAnimator and read the result from the
 * eyes, lids and mouth material. MouthCache is reached through static calls and is shared by all
 * faces, so the material test empties it before making any. Changes to a mouth are followed by a
 * frame before its material is read.
 */
#include "meta/FacialAnimator.h"

#include "HeroGame.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "meta/CharacterLoader.h"
#include "meta/EyeAnimator.h"
#include "meta/MouthCache.h"
#include "engine/math/VectorMath.h"
#include "meta/DataFacePoses.h"
#include "run/PlayerAnimator.h"

namespace herotest {
namespace {

// Adds to HeroGame a way to make a lone head, without a hero around it, and a short path to the
// render device that holds the materials.
class FaceTest : public HeroGame {
protected:
    // Runs one frame before handing the face out, so tests start from a face that has been through
    // an update. The result is null when the head cannot be made or has no FacialAnimator, so
    // callers assert on it first.
    FacialAnimator* MakeFace(const std::string& head = "Characters/Heads/01-HeadSnowman") {
        engine::GameObject* object = Make(head);
        if (object == nullptr) return nullptr;
        Step();
        return object->GetComponent<FacialAnimator>();
    }
    engine::RenderDevice& Device() { return World().Service<engine::RenderSystem>()->Device(); }
};

// The atlas has two columns, at x 0 and 0.5, and three rows, at y 0, -0.333 and -0.666. Shout is
// in the left column of the last row, Grin to its right.
TEST(MouthOffsets, EachStateShowsItsAtlasCell) {
    const struct {
        FacialAnimator::MouthState state;
        glm::vec2 offset;
    } cases[] = {
        {FacialAnimator::MouthState::Happy, {0.0f, 0.0f}},       {FacialAnimator::MouthState::Sad, {0.5f, 0.0f}},
        {FacialAnimator::MouthState::OpenSmall, {0.0f, -0.333f}}, {FacialAnimator::MouthState::OpenBig, {0.5f, -0.333f}},
        {FacialAnimator::MouthState::Shout, {0.0f, -0.666f}},     {FacialAnimator::MouthState::Grin, {0.5f, -0.666f}},
    };
    for (const auto& c : cases) {
        const glm::vec2 offset = FacialAnimator::MouthOffset(c.state);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << static_cast<int>(c.state);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-6f) << static_cast<int>(c.state);
    }
}

// A lower bound belongs to the next mouth: 0.2999 still gives OpenSmall, 0.3 already OpenBig. The
// last range is closed, so a draw of exactly 1.0 gives Grin.
TEST(DyingMouth, EachThresholdOfTheDraw) {
    const struct {
        float r;
        HeroMouthState mouth;
    } cases[] = {{0.0f, HeroMouthState::OpenSmall}, {0.2999f, HeroMouthState::OpenSmall}, {0.3f, HeroMouthState::OpenBig},
                 {0.5999f, HeroMouthState::OpenBig},  {0.6f, HeroMouthState::Shout},        {0.8999f, HeroMouthState::Shout},
                 {0.9f, HeroMouthState::Grin},        {1.0f, HeroMouthState::Grin}};
    for (const auto& c : cases) EXPECT_EQ(PlayerAnimator::DyingMouth(c.r), c.mouth) << c.r;
}

// Faces share one material per mouth state; the material shows that state's cell.
TEST_F(FaceTest, FacesShareOneMaterialPerMouthState) {
    ASSERT_TRUE(mReady);
    MouthCache::Destroy();
    FacialAnimator* a = MakeFace();
    FacialAnimator* b = MakeFace("Characters/Heads/02-HeadCube");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Step();
    // The heads differ but their mouths are in the same state, so they must hold the same material
    // id.
    EXPECT_EQ(a->rendererMouth->SharedMaterial(), b->rendererMouth->SharedMaterial());
    const int before = MouthCache::CachedCount();
    a->SetMouth(HeroMouthState::Shout);
    Step();
    // The count is compared with the one taken before, since the number of materials already made
    // depends on the starting state. The first Shout adds one; the second face's Shout further
    // down must reuse it and add none.
    EXPECT_EQ(MouthCache::CachedCount(), before + 1);
    EXPECT_NE(a->rendererMouth->SharedMaterial(), b->rendererMouth->SharedMaterial());
    const engine::Material* shout = Device().GetMaterial(a->rendererMouth->SharedMaterial());
    ASSERT_NE(shout, nullptr);
    // The offset sits in z and w of the scale and offset vector; 0 and -0.666 are the Shout cell.
    EXPECT_FLOAT_EQ(shout->TextureScaleOffset.z, 0.0f);
    EXPECT_NEAR(shout->TextureScaleOffset.w, -0.666f, 1e-6f);
    b->SetMouth(HeroMouthState::Shout);
    Step();
    EXPECT_EQ(a->rendererMouth->SharedMaterial(), b->rendererMouth->SharedMaterial());
    EXPECT_EQ(MouthCache::CachedCount(), before + 1);

    // Forgetting the cache leaves the faces' materials valid; the next change makes a fresh one.
    const engine::MaterialId held = a->rendererMouth->SharedMaterial();
    MouthCache::Destroy();
    Step();
    EXPECT_NE(Device().GetMaterial(held), nullptr);
    a->SetMouth(HeroMouthState::Grin);
    Step();
    EXPECT_NE(Device().GetMaterial(a->rendererMouth->SharedMaterial()), nullptr);
    EXPECT_NE(a->rendererMouth->SharedMaterial(), held);
}

// Blinks come every 1 to 5 seconds, each closing the eyes for a moment.
TEST_F(FaceTest, EyesBlinkAtRandomIntervals) {
    ASSERT_TRUE(mReady);
    FacialAnimator* face = MakeFace();
    ASSERT_NE(face, nullptr);
    EyeAnimator* eye = face->eyeLeft.Get();
    ASSERT_NE(eye, nullptr);
    std::vector<int> blinkFrames;
    bool wasBlinking = false;
    // At 60 frames a second this is 2400 frames, or 40 seconds. Even with the longest wait of 5
    // seconds, that is time for about 8 blinks, the minimum asked for below.
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        // Counts only the frame on which a blink begins, as the eye reports blinking for several
        // frames. Gaps therefore run from start to start: blinks at frames 120 and 300 are 3
        // seconds apart.
        if (eye->IsBlinking() && !wasBlinking) blinkFrames.push_back(i);
        wasBlinking = eye->IsBlinking();
    }
    ASSERT_GE(blinkFrames.size(), 8u);
    for (size_t i = 1; i < blinkFrames.size(); ++i) {
        const float gap = static_cast<float>(blinkFrames[i] - blinkFrames[i - 1]) / 60.0f;
        // The limits are slightly wider than 1 and 5 seconds because time is counted in whole
        // frames: 59 frames (0.983 s) pass, 58 (0.967 s) do not.
        EXPECT_GE(gap, 0.98f);
        EXPECT_LE(gap, 5.05f);
    }
}

// A death in the middle of a blink: both eyes open and roll; back to normal they stop rolling
// and blink again.
TEST_F(FaceTest, ADeathMidBlinkRollsTheEyesThenNormalResumesBlinking) {
    ASSERT_TRUE(mReady);
    FacialAnimator* face = MakeFace();
    ASSERT_NE(face, nullptr);
    EyeAnimator* left = face->eyeLeft.Get();
    EyeAnimator* right = face->eyeRight.Get();
    Step(2);
    // Starts the blink by hand on both eyes, so the test need not wait for the random moment.
    left->SetBlink();
    right->SetBlink();
    ASSERT_TRUE(left->IsBlinking());
    face->SetEyesRolling();
    EXPECT_FALSE(left->IsBlinking());
    EXPECT_TRUE(left->IsRolling());
    EXPECT_TRUE(right->IsRolling());
    EXPECT_FALSE(face->IsBlinking());
    // The open position of the lid. Ten frames later the lid must still be exactly there, which
    // shows that the interrupted blink no longer moves it.
    const glm::quat lidOpen = left->rotationTop;
    Step(10);
    EXPECT_TRUE(left->IsRolling()) << "the pending blink does not open the eye again";
    EXPECT_EQ(left->eyeLidTop->GetTransform().LocalRotation(), lidOpen);
    face->SetEyesNormal();
    EXPECT_FALSE(left->IsRolling());
    EXPECT_FALSE(right->IsRolling());
    // For the face this means that blinking is switched on, not that a lid is closed: it is
    // expected right after the call, with no frame in between. The same question to an eye is
    // about a blink in progress.
    EXPECT_TRUE(face->IsBlinking());
}

// Without a mouth renderer a face still blinks, and its mouth never changes a material.
TEST_F(FaceTest, AFaceWithoutMouthKeepsBlinking) {
    ASSERT_TRUE(mReady);
    FacialAnimator* face = MakeFace();
    ASSERT_NE(face, nullptr);
    face->rendererMouth.Reset(nullptr);
    face->SetMouth(HeroMouthState::OpenBig);
    // Six seconds is more than the longest wait between blinks, so at least one blink comes due
    // while the renderer is gone.
    Step(60 * 6);
    EXPECT_TRUE(face->IsBlinking());
    // The state is still recorded although there is no renderer to show it.
    EXPECT_EQ(face->currectMouthState, HeroMouthState::OpenBig);
}

// Photo poses set both eyes; an index of -1 opens them; a stop blinks again.
TEST_F(FaceTest, PhotoPosesSetTheEyes) {
    ASSERT_TRUE(mReady);
    engine::GameObject* hero = Make("Characters/hero");
    Step(2);
    auto* loader = hero->GetComponent<CharacterLoader>();
    FacialAnimator* face = loader->faceAnimator.Get();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->poses, nullptr);
    const FacePose& pose = face->poses->facePoses[0];
    face->StartPhotoPose(0);
    EXPECT_FALSE(face->IsBlinking());
    // The lid rotation is compared with a tolerance because the expected value is converted from
    // the pose's Euler angles. The open lid below is compared exactly, as it is the stored
    // rotation itself.
    EXPECT_TRUE(engine::VectorMath::Approximately(face->eyeLeft->eyeLidTop->GetTransform().LocalRotation(),
                                                  engine::Transform::EulerToQuat(pose.left.rotationLidTop)));
    face->StartPhotoPose(-1);
    EXPECT_EQ(face->eyeLeft->eyeLidTop->GetTransform().LocalRotation(), face->eyeLeft->rotationTop);
    face->StopPhotoPose();
    EXPECT_TRUE(face->IsBlinking());
}

} // namespace
} // namespace herotest
