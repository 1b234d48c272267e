#pragma once

#include "engine/components/Physics.h"
#include "engine/physics/RayCandidates.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Input;
}
class RocketController;

// The developer bot (--bot): plays the run as a player's finger would. Each frame it looks down a
// set of lanes ahead of the runner for the nearest deadly obstacle (layer 8) and the nearest hole
// trigger of the laid rooms, steers towards the lane that stays clear longest with a held drag, and
// when the way ahead cannot be left in time it swipes up to jump; once over the danger it swipes
// down to slam. Everything it does goes through engine::Input; it only reads the game.
class RunBot : public engine::Component {
public:
    // The street ahead is sampled by rays this far apart (narrower than any obstacle or hole); a
    // lane is clear as far as its ray and both neighbours are, which covers the runner's width.
    static constexpr int kRayCount = 29;
    static constexpr float kRaySpacing = 0.5f;
    static constexpr float kMinLookAhead = 20.0f;
    // Seconds of running the bot looks ahead.
    static constexpr float kLookAheadSeconds = 1.6f;
    static constexpr float kRunnerRadius = 0.45f;
    // A danger closer than this many seconds that cannot be steered around is jumped: obstacles
    // early enough to clear them, holes late so the jump carries past their far edge.
    static constexpr float kJumpSeconds = 0.32f;
    static constexpr float kHoleJumpSeconds = 0.14f;
    // Air time after which a slam is allowed once the way is clear.
    static constexpr float kSlamAfterSeconds = 0.45f;
    static constexpr uint32_t kDeadlyMask = 1u << 8;
    static constexpr uint32_t kHoleMask = 1u << 0;
    // The finger the bot uses; the mouse is finger 0.
    static constexpr int kFinger = 7;
    // The lanes are looked down every few frames; the runner's own way every frame.
    static constexpr int kLookEveryFrames = 3;
    static constexpr size_t kReservedCandidates = 1024;
    // Pickups (coins, letters, multipliers, power-ups) lie on this layer; the bot steers for the
    // nearest one ahead when every lane between it and the pickup is clear the whole look ahead.
    static constexpr uint32_t kPickupMask = 1u << 16;
    // Height at which the lanes are looked down for pickups.
    static constexpr float kPickupRayHeight = 1.1f;
    // Rails (layer 21, a metre up): a pickup is not gone for across one.
    static constexpr uint32_t kRailMask = 1u << 21;
    static constexpr float kRailRayHeight = 1.0f;

    void Awake() override;
    void Update() override;

    // Gestures made, for tests and the benchmark (no log line: they come several times a second).
    int jumps = 0;
    int slams = 0;
    // Wall time spent in the bot's own updates, so the benchmark can tell the game's frame cost
    // from the test player's. Read only by measurements, never by the game.
    double costSeconds = 0.0;

private:
    void PlayFrame();

    enum class Gesture : uint8_t { None, Jump, Slam };
    struct Ahead {
        float deadly = 0.0f;
        float hole = 0.0f;
        [[nodiscard]] float clear() const { return deadly < hole ? deadly : hole; }
    };
    struct Ray {
        float x = 0.0f;
        float clear = 0.0f;
        // z of the nearest pickup on this ray, infinite for none; whether it is a plain coin.
        float pickupZ = 0.0f;
        bool pickupIsCoin = false;
        // A rail on this lane within the look ahead, or between the runner and this lane.
        bool railAhead = false;
    };

    void Look(const RocketController& runner, float lookAhead);
    void LookForPickups(const glm::vec3& position, float lookAhead);
    // The x of the nearest pickup ahead whose lane is clear past it, or NaN.
    [[nodiscard]] float PickupX(const glm::vec3& position, float lookAhead) const;
    // The runner's own way, swept with its width.
    [[nodiscard]] Ahead LookAhead(const glm::vec3& from, float lookAhead) const;
    // One ray's way (cheaper than a sweep).
    [[nodiscard]] float RayClear(const glm::vec3& from, float lookAhead) const;
    void Steer(float targetX, float x, float vx);
    void BeginGesture(Gesture gesture);
    void StepGesture();
    void LiftFinger();

    engine::Input* mInput = nullptr;
    engine::Physics* mPhysics = nullptr;
    bool mEnabled = false;
    std::array<Ray, kRayCount> mRays{};
    mutable std::vector<engine::RaycastHit> mHits;
    // What the lanes' rays may hit (obstacles at body height, hole triggers under the road),
    // gathered once per look so the rays do not each walk the whole physics world.
    engine::RayCandidates mDeadlyCandidates;
    engine::RayCandidates mHoleCandidates;
    // What the pickup and rail rays may hit, gathered when the pickups are looked for.
    engine::RayCandidates mPickupCandidates;
    engine::RayCandidates mRailCandidates;
    bool mFingerDown = false;
    glm::vec2 mFinger{0.0f};
    Gesture mGesture = Gesture::None;
    int mGestureStep = 0;
    float mAirTime = 0.0f;
    bool mWasJumping = false;
    bool mSlamUsed = false;
    int mLookCountdown = 0;
};
