// Street balls: the squash for a hit by its normal and the kick's bulge, a hard hit that squashes
// where a soft one does not, a breakable ball bursting against a deadly obstacle (and an
// unbreakable one not), and the rolling sound that fades out once when the run ends.
#include "run/Ball.h"
#include "run/BallRotation.h"

#include "RoomObjectFixture.h"

#include "engine/components/Collision.h"

namespace roomtest {
namespace {

// With originalScale 2 on each axis, a hit multiplies the axis of the normal by 0.7 and one other
// by 1.3: 2 becomes 1.4 and 2.6. The kick multiplies x by 1.5 and z by 0.5 and leaves y alone,
// giving 3, 2, 1.
TEST(BallShapeTests, SquashesAlongTheHitNormalAndBulgesOnAKick) {
    Ball ball;
    ball.originalScale = {2.0f, 2.0f, 2.0f};
    struct Case {
        const char* name;
        glm::vec3 normal, scale;
    };
    // The normals point both ways along their axes, so a negative component must squash, not
    // stretch. A hit along x or z widens y, and one along y widens x. A zero normal must leave the
    // scale as it was.
    const Case cases[] = {
        {"hit from the side", {1.0f, 0.0f, 0.0f}, {1.4f, 2.6f, 2.0f}},
        {"hit from above", {0.0f, -1.0f, 0.0f}, {2.6f, 1.4f, 2.0f}},
        {"hit from the front", {0.0f, 0.0f, -1.0f}, {2.0f, 2.6f, 1.4f}},
        {"no normal", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 scale = ball.HitScale(c.normal);
        EXPECT_NEAR(scale.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-5f);
        EXPECT_NEAR(scale.z, c.scale.z, 1e-5f);
    }
    EXPECT_EQ(ball.BumpScale(), glm::vec3(3.0f, 2.0f, 1.0f));
}

class BallTests : public RoomObjectFixture {
protected:
    ::Ball& MakeBall(const glm::vec3& at, bool canBreak) {
        // Inside this class plain Ball means the fixture's method, which makes a physics body, so
        // the component needs the leading colons.
        engine::Rigidbody& body = RoomObjectFixture::Ball("StreetBall", 8, at);
        // Without gravity the ball hangs where it was put, and only the thrown body can disturb
        // it.
        body.SetUseGravity(false);
        engine::GameObject& object = body.GetGameObject();
        engine::GameObject& shell = World().CreateObject("Body", &object.GetTransform());
        engine::GameObject& model = World().CreateObject("Model", &shell.GetTransform());
        auto* ball = object.AddComponent<::Ball>();
        ball->body.Reset(&shell);
        ball->model.Reset(&model);
        ball->canBreak = canBreak;
        ball->sfxBreak.Reset(&Source(object, "Sounds/Explosion"));
        return *ball;
    }
    // Something flying into the ball from behind on a layer.
    void Throw(int layer, const glm::vec3& at, float speed) {
        // It starts two units back on z and flies towards +z.
        engine::Rigidbody& thrown = RoomObjectFixture::Ball("Thrown", layer, at + glm::vec3(0.0f, 0.0f, -2.0f));
        thrown.SetUseGravity(false);
        thrown.SetMass(5.0f);
        thrown.SetVelocity({0.0f, 0.0f, speed});
    }
};

TEST_F(BallTests, AHardHitSquashesAndABreakableOneBurstsAgainstADeadlyObstacle) {
    struct Case {
        const char* name;
        bool canBreak;
        int layer;
        float speed;
        bool squashed, broke;
    };
    const Case cases[] = {
        {"a soft touch", true, 8, 0.5f, false, false},
        {"a hard hit by a prop", true, 10, 30.0f, true, false},
        {"a hard hit by an obstacle", true, 8, 30.0f, true, true},
        {"unbreakable", false, 8, 30.0f, true, false},
    };
    float x = 0.0f;
    // Balls from earlier cases stay in the world, so each case moves ten units along x to keep
    // clear of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 at{x, 5.0f, 0.0f};
        ::Ball& ball = MakeBall(at, c.canBreak);
        // Run a frame first, then clear the history, so that only sounds from the throw onwards
        // are counted.
        Frames(1);
        Audio().ClearHistory();
        int destroyed = 0;
        // The event is shared by all balls and the handler holds a reference to this loop's
        // counter, so it has to be removed before the iteration ends.
        const engine::EventToken token = ::Ball::OnDestroyed.Add([&destroyed](::Ball&) { ++destroyed; });
        Throw(c.layer, at, c.speed);
        float widest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            const glm::vec3 s = ball.GetTransform().LocalScale();
            // Keeps the largest departure from scale 1 on any axis over all twenty frames, since
            // the ball may have settled back by the last one. A full squash to 0.7 and 1.3 gives
            // 0.3, well over the 0.05 limit.
            widest = std::max(widest, std::max(std::abs(s.x - 1.0f), std::max(std::abs(s.y - 1.0f), std::abs(s.z - 1.0f))));
        }
        ::Ball::OnDestroyed.Remove(token);
        EXPECT_EQ(widest > 0.05f, c.squashed);
        EXPECT_EQ(ball.state == ::Ball::State::Broke, c.broke);
        EXPECT_EQ(destroyed, c.broke ? 1 : 0);
        EXPECT_EQ(Plays(*ball.sfxBreak).size(), c.broke ? 1u : 0u);
        if (c.broke) {
            // A burst ball's component can still be read: its shell is shrunk to nothing and its
            // collider is off.
            EXPECT_EQ(ball.body->GetTransform().LocalScale(), glm::vec3(0.0f));
            EXPECT_FALSE(ball.GetComponent<engine::Collider>()->Enabled());
        }
        x += 10.0f;
    }
}

TEST_F(BallTests, TheKickMessageBulgesItAndItSettlesBack) {
    ::Ball& ball = MakeBall({0.0f, 5.0f, 0.0f}, false);
    Frames(1);
    // The message is found by its text, so the spelling must match the receiver's. Nine frames
    // later x is near the full bulge of 1.5.
    ball.GetGameObject().SendMessage("DoBumbAnimation");
    Frames(9);
    EXPECT_NEAR(ball.GetTransform().LocalScale().x, 1.5f, 0.05f);
    Frames(30);
    EXPECT_NEAR(ball.GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(BallTests, TheRollingSoundFadesOutOnceWhenTheRunEnds) {
    GameEngine& game = RunningGame();
    ::Ball& ball = MakeBall({0.0f, 5.0f, 0.0f}, false);
    auto* rolling = ball.GetGameObject().AddComponent<BallRotation>();
    engine::AudioSource& sound = Source(ball.GetGameObject(), "Sounds/Rolling");
    // A looping sound doesn't end by itself, so the stop checked at the end has to come from the
    // fade.
    sound.SetLoop(true);
    sound.SetVolume(0.8f);
    rolling->sfxRolling.Reset(&sound);
    rolling->velocity = 5.0f;
    Frames(1);
    sound.Play();
    Frames(10);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FLOAT_EQ(sound.GetVolume(), 0.8f);
    game.gameState = GameEngine::GameState::GameOver;
    // Thirty frames take the volume from 0.8 to about 0.4, half of a sixty-frame fade. The 31
    // frames after that go just past its end.
    Frames(30);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_NEAR(sound.GetVolume(), 0.4f, 0.03f);
    Frames(31);
    EXPECT_FALSE(sound.IsPlaying());
}

} // namespace
} // namespace roomtest
