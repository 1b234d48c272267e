/*
 * Builds the hero model in a test world and checks what CharacterLoader puts on it: which head,
 * hat and torso are worn, which renderers it lists, and how a reload, the power-up look and photo
 * poses change it. The worn ids go into the player data through mData first, then the hero is made
 * and stepped two frames, and only then are the loader's references read. Checks go through the
 * head, hat and torso controllers, the face animator and the material value on the render device.
 * Player data outlives a single hero, so a test that depends on particular ids stores them itself.
 */
#include "meta/CharacterLoader.h"

#include "HeroGame.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/log/LogCapture.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroShaderController.h"
#include "meta/HeroTorsoController.h"
#include "meta/DataFacePoses.h"
#include "meta/FacialAnimator.h"
#include "engine/components/RenderSystem.h"

namespace herotest {
namespace {

using CharacterLoaderTest = HeroGame;

// Each kind from the worn id: nothing stored wears the default, a known id wears it, an unknown id
// falls back to the default with the log line and leaves the stored id alone.
TEST_F(CharacterLoaderTest, EachKindFollowsTheWornId) {
    ASSERT_TRUE(mReady);
    struct Case {
        const char* name;
        // Only the number part of an id; the loop adds the rest for each kind. The logged flag
        // holds for head, hat and torso together, because each case makes all three valid or all
        // three unknown.
        std::string stored;
        const char* head;
        const char* hat;
        const char* torso;
        bool logged;
    };
    const Case cases[] = {
        {"none", "", "01-HeadSnowman", "01-PainterCap", "01-body_default", false},
        {"valid", "02", "02-HeadCube", "02-TopHat", "02-body_suit", false},
        {"unknown", "99", "01-HeadSnowman", "01-PainterCap", "01-body_default", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "02" becomes "02-HeadCube", which exists, "99" becomes "99-Nope", which does not, and an
        // empty value stays empty so that the nothing-stored case is really tested.
        const std::string head = c.stored.empty() ? "" : c.stored + (c.stored == "02" ? "-HeadCube" : "-Nope");
        const std::string hat = c.stored.empty() ? "" : c.stored + (c.stored == "02" ? "-TopHat" : "-Nope");
        const std::string torso = c.stored.empty() ? "" : c.stored + (c.stored == "02" ? "-body_suit" : "-Nope");
        mData->SetHeroHead(head);
        mData->SetHeroHat(hat);
        mData->SetHeroTorso(torso);
        // Capturing starts before the hero is made, because the fallback lines are logged while
        // the model loads. A new capture for each case keeps the lines of one case out of the
        // next.
        engine::LogCapture log;
        engine::GameObject* hero = Make("Characters/hero");
        ASSERT_NE(hero, nullptr);
        Step(2);
        auto* loader = hero->GetComponent<CharacterLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->headController.Get(), nullptr);
        ASSERT_NE(loader->hatController.Get(), nullptr);
        ASSERT_NE(loader->torsoController.Get(), nullptr);
        EXPECT_EQ(loader->headController->id(), c.head);
        EXPECT_EQ(loader->hatController->id(), c.hat);
        EXPECT_EQ(loader->torsoController->id(), c.torso);
        EXPECT_TRUE(loader->torsoController->GetGameObject().ActiveSelf());
        EXPECT_EQ(log.Contains("No head found, use default"), c.logged);
        EXPECT_EQ(log.Contains("No hat found, use default"), c.logged);
        EXPECT_EQ(log.Contains("No torso found, use default"), c.logged);
        EXPECT_EQ(mData->GetHeroHead(), head) << "the stored id is kept";
        // Exactly one torso shows.
        std::vector<HeroTorsoController*> torsos;
        // The flag brings inactive children into the list too. Without it the count of at least 8
        // could not hold, since only one torso is active, and a wrongly hidden or shown torso
        // would go unnoticed.
        hero->GetComponentsInChildren(torsos, true);
        EXPECT_GE(torsos.size(), 8u);
        int shown = 0;
        for (HeroTorsoController* t : torsos) shown += t->GetGameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        // The face is the new head's.
        ASSERT_NE(loader->faceAnimator.Get(), nullptr);
        EXPECT_TRUE(loader->faceAnimator->GetTransform().IsChildOf(loader->headController->GetTransform()));
        // The hero is destroyed and a frame is run before the next case stores new ids, so two
        // heroes do not stand in the world together.
        World().Destroy(*hero);
        Step();
    }
}

// The renderers: the torso's skinned mesh first, then the head's, then the hat's.
TEST_F(CharacterLoaderTest, RenderersListTheTorsoThenTheHeadThenTheHat) {
    ASSERT_TRUE(mReady);
    engine::GameObject* hero = Make("Characters/hero");
    ASSERT_NE(hero, nullptr);
    Step(2);
    auto* loader = hero->GetComponent<CharacterLoader>();
    ASSERT_FALSE(loader->renderers.empty());
    EXPECT_EQ(loader->renderers.front().Get(), loader->torsoController->GetRenderer());
    int phase = 0; // 1 head, 2 hat
    // The loop starts at 1 because entry 0 is the torso's skinned mesh, checked just above; the
    // rest must be plain mesh renderers.
    for (size_t i = 1; i < loader->renderers.size(); ++i) {
        engine::Component* renderer = loader->renderers[i].Get();
        ASSERT_NE(dynamic_cast<engine::MeshRenderer*>(renderer), nullptr);
        const bool inHead = renderer->GetTransform().IsChildOf(loader->headController->GetTransform());
        const bool inHat = renderer->GetTransform().IsChildOf(loader->hatController->GetTransform());
        ASSERT_TRUE(inHead || inHat);
        const int now = inHead ? 1 : 2;
        // The phase may stay or rise but not fall: 1, 1, 2 passes, while 1, 2, 1 fails at the last
        // entry because a head renderer follows a hat.
        EXPECT_GE(now, phase);
        phase = now;
    }
    // Ending on 2 shows that at least one hat renderer is in the list; the order check alone would
    // also pass without a hat.
    EXPECT_EQ(phase, 2);
    loader->SetRenderersEnabled(false);
    for (const auto& ref : loader->renderers) EXPECT_FALSE(ref.Get()->Enabled());
    loader->SetRenderersEnabled(true);
    for (const auto& ref : loader->renderers) EXPECT_TRUE(ref.Get()->Enabled());
}

// A hero change after the start: the model reloads on the event, the old items go at the end of
// the frame, and the new head keeps the hat on the head's slot.
TEST_F(CharacterLoaderTest, AReloadSwapsItemsInPlace) {
    ASSERT_TRUE(mReady);
    engine::GameObject* hero = Make("Characters/hero");
    Step(2);
    auto* loader = hero->GetComponent<CharacterLoader>();
    // The hat position and the head's parent are read before the reload, because afterwards the
    // loader's controllers refer to the new items and the old ones are gone.
    const glm::vec3 hatPosition = loader->hatController->GetTransform().LocalPosition();
    engine::Transform* slot = loader->headController->GetTransform().Parent();
    mData->SetHeroHead("05-HeadAlien");
    mData->SetHeroHat("03-Beanie");
    loader->Reload();
    Step();
    EXPECT_EQ(loader->headController->id(), "05-HeadAlien");
    EXPECT_EQ(loader->headController->GetTransform().Parent(), slot);
    EXPECT_EQ(loader->hatController->id(), "03-Beanie");
    EXPECT_EQ(loader->hatController->GetTransform().LocalPosition(), hatPosition);
    std::vector<HeroHeadController*> heads;
    hero->GetComponentsInChildren(heads, true);
    // Inactive heads are counted as well, so an old head that was merely hidden instead of
    // destroyed would make this 2.
    EXPECT_EQ(heads.size(), 1u);
    EXPECT_EQ(loader->headController->GetGameObject().Layer(), hero->Layer());
}

// "_BlendPhase": -1 plain, 0 with the power-up, a triangle wave 0..1..0 while it blinks.
TEST_F(CharacterLoaderTest, PowerupShadingDrivesTheBlendPhase) {
    ASSERT_TRUE(mReady);
    engine::GameObject* hero = Make("Characters/hero");
    Step(2);
    auto* loader = hero->GetComponent<CharacterLoader>();
    auto* shader = hero->GetComponent<HeroShaderController>();
    ASSERT_NE(shader, nullptr);
    auto& device = World().Service<engine::RenderSystem>()->Device();
    // Reads the material again on each call. If the property is not set the result is 99, which
    // fails both the check for -1 and the upper limit of 1, so a missing value cannot pass for a
    // valid one.
    auto phase = [&] { return device.GetMaterialValue(shader->material, "_BlendPhase").value_or(glm::vec4(99.0f)).x; };
    EXPECT_FLOAT_EQ(phase(), -1.0f);
    loader->SetPowerupShading(true);
    // The starting values lie beyond the expected range on either side, so the first sample
    // replaces both.
    float highest = -1.0f;
    float lowest = 2.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, phase());
        lowest = std::min(lowest, phase());
    }
    // A lowest value of at least 0 shows that the plain value -1 did not appear in any of the 60
    // frames, and a highest above 0.9 shows that the wave came close to its peak.
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(highest, 0.9f);
    EXPECT_LE(highest, 1.0f);
    loader->SetPowerupShading(false);
    Step();
    EXPECT_FLOAT_EQ(phase(), -1.0f);
    // The torso material is this model's own: another hero stays plain.
    engine::GameObject* other = Make("Characters/hero");
    Step(2);
    auto* otherShader = other->GetComponent<HeroShaderController>();
    EXPECT_NE(otherShader->material, shader->material);
}

// Photos: about half of them pose the face, never the same pose twice in a row.
TEST_F(CharacterLoaderTest, PhotoPosesAboutHalfNeverTheSameTwice) {
    ASSERT_TRUE(mReady);
    engine::GameObject* hero = Make("Characters/hero");
    Step(2);
    auto* loader = hero->GetComponent<CharacterLoader>();
    ASSERT_NE(loader->Poses(), nullptr);
    // With a single pose, two posed photos in a row could not differ, so the rule under test needs
    // at least two.
    ASSERT_GE(loader->Poses()->facePoses.size(), 2u);
    int posed = 0;
    int last = -1;
    constexpr int kPhotos = 400;
    for (int i = 0; i < kPhotos; ++i) {
        loader->SetSnapshotPose(true);
        // The index is static, shared by all loaders, and is read right after the pose is set. A
        // negative value means that this photo leaves the face unposed.
        const int index = CharacterLoader::facePoseIndex;
        if (index >= 0) {
            ++posed;
            EXPECT_NE(index, last) << "photo " << i;
        }
        // Unposed photos are remembered too, so only direct neighbours are compared: 3, -1, 3 is
        // allowed, 3, 3 is not.
        last = index;
        // Blinking must stop for the photo even when no pose was drawn, and come back as soon as
        // the photo ends.
        EXPECT_FALSE(loader->faceAnimator->IsBlinking());
        loader->SetSnapshotPose(false);
        EXPECT_TRUE(loader->faceAnimator->IsBlinking());
    }
    // With 400 photos the count must lie between 161 and 239. For an even draw the mean is 200 and
    // the standard deviation 10, so the limits are about four deviations away and a chance failure
    // is rare.
    EXPECT_GT(posed, kPhotos * 4 / 10);
    EXPECT_LT(posed, kPhotos * 6 / 10);
}

} // namespace
} // namespace herotest
