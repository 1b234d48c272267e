// The hit sound of a room object on the silent audio device: it sounds for the runner and rivals
// only, at a pitch in its range, and stays quiet far from the camera.
#include "run/SoundOnHit.h"

#include "RoomObjectFixture.h"

namespace roomtest {
namespace {

class SoundOnHitTests : public RoomObjectFixture {
protected:
    // A static crate whose top is at y = 0.5, centred at x.
    SoundOnHit& Crate(float x, bool withSource) {
        engine::GameObject& crate = World().CreateObject("Crate");
        crate.GetTransform().SetPosition({x, 0.0f, 0.0f});
        Box(crate, glm::vec3(1.0f));
        auto* sound = crate.AddComponent<SoundOnHit>();
        if (withSource) sound->hitSfx.Reset(&Source(crate, "Sounds/Hit"));
        return *sound;
    }
};

TEST_F(SoundOnHitTests, SoundsForTheRunnerAndRivalsOnlyAtAPitchInItsRange) {
    struct Case {
        const char* name;
        int layer;
        bool culled;
        size_t plays;
    };
    const Case cases[] = {
        {"runner", 11, false, 1},
        {"rival", 22, false, 1},
        {"debris", 10, false, 0},
        {"default layer", 0, false, 0},
        {"runner far from the camera", 11, true, 0},
    };
    FixedCulling& street = mStreet;
    IRoomCulling::current = &street;
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        street.culled = c.culled;
        SoundOnHit& crate = Crate(x, true);
        (void)Ball("Faller", c.layer, {x, 1.5f, 0.0f});
        Frames(60);
        const auto plays = Plays(*crate.hitSfx);
        EXPECT_EQ(plays.size(), c.plays);
        for (const auto& play : plays) {
            EXPECT_GE(play.Pitch, crate.pitchMin);
            EXPECT_LE(play.Pitch, crate.pitchMax);
        }
        x += 5.0f;
    }
}

TEST_F(SoundOnHitTests, WithoutASourceAHitIsSilentAndTheObjectStillCulls) {
    SoundOnHit& quiet = Crate(0.0f, false);
    (void)Ball("Runner", 11, {0.0f, 1.5f, 0.0f});
    Frames(60);
    EXPECT_EQ(Audio().TotalPlays(), 0u);
    const engine::Ref<engine::GameObject> ref(&quiet.GetGameObject());
    quiet.GetTransform().SetPosition({0.0f, -21.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(ref.Exists());
}

} // namespace
} // namespace roomtest
