#include "game/play/RunBot.h"

#include "core/GameEngine.h"
#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/play/PlayOptions.h"
#include "run/Coin.h"
#include "run/Hole.h"
#include "run/RocketController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// A vertical stroke this long (pixels of a 326-dpi screen) reads as a swipe when the finger lifts.
constexpr float kSwipePixels = 55.0f;
// The steering drag: a pixel of finger travel per step changes the side speed by about this much
// (the touch handler's and the runner's scales at 326 dpi).
constexpr float kSideSpeedPerPixel = 0.374f;
constexpr float kMaxPixelsPerStep = 40.0f;
constexpr float kSideGain = 6.0f;
constexpr float kMaxSideSpeed = 20.0f;
// A lane is worth moving to only when it stays clear this much longer.
constexpr float kBetterBy = 3.0f;
constexpr float kLateralCost = 0.8f;
// Coins count as this much further away than the other pickups.
constexpr float kCoinPenalty = 1000.0f;

} // namespace

void RunBot::Awake() {
    mEnabled = PlayOptions::Has(GetWorld(), PlayOptions::kBot);
    mInput = GetWorld().Service<engine::Input>();
    mPhysics = GetWorld().Service<engine::Physics>();
    mHits.reserve(64);
    mDeadlyCandidates.Reserve(kReservedCandidates);
    mHoleCandidates.Reserve(kReservedCandidates);
    mPickupCandidates.Reserve(kReservedCandidates);
    mRailCandidates.Reserve(kReservedCandidates);
    for (int i = 0; i < kRayCount; ++i) {
        mRays[static_cast<size_t>(i)].x = (static_cast<float>(i) - static_cast<float>(kRayCount - 1) * 0.5f) * kRaySpacing;
    }
}

void RunBot::Update() {
    const auto start = std::chrono::steady_clock::now();
    PlayFrame();
    costSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunBot::PlayFrame() {
    if (!mEnabled || mInput == nullptr || mPhysics == nullptr) return;
    RocketController* runner = RocketController::instance;
    const GameEngine* game = GameEngine::instance;
    const bool playing = runner != nullptr && game != nullptr && runner->state == RocketController::State::Running &&
                         runner->actionsEnabled && (game->isRunning() || game->isBonus());
    if (!playing) {
        if (mFingerDown) LiftFinger();
        mGesture = Gesture::None;
        return;
    }
    if (mGesture != Gesture::None) {
        StepGesture();
        return;
    }

    const engine::Rigidbody* body = runner->rigidBody.Get();
    const glm::vec3 velocity = body != nullptr ? body->Velocity() : glm::vec3(0.0f);
    const glm::vec3 position = runner->GetTransform().Position();
    const float speed = std::max(velocity.z, 1.0f);
    const float lookAhead = std::max(kMinLookAhead, speed * kLookAheadSeconds);

    if (runner->isJumping()) {
        if (!mWasJumping) {
            mAirTime = 0.0f;
            mSlamUsed = false;
        }
        mWasJumping = true;
        mAirTime += GetTime().deltaTime();
    } else {
        mWasJumping = false;
    }

    bool looked = false;
    if (--mLookCountdown <= 0) {
        mLookCountdown = kLookEveryFrames;
        Look(*runner, lookAhead);
        looked = true;
    }
    const Ahead ahead = LookAhead(position, lookAhead);
    const float here = ahead.clear();
    // The pickups are looked for with the lanes, and only while the runner's own way is clear (the
    // only time the bot goes for them).
    if (looked) {
        if (here >= lookAhead) {
            LookForPickups(position, lookAhead);
        } else {
            for (Ray& ray : mRays) ray.pickupZ = std::numeric_limits<float>::infinity();
        }
    }

    // The best lane: clear for longest, the nearer one on a tie, the runner's own way unless another
    // is clearly better.
    float targetX = position.x;
    float bestScore = here;
    // A lane is clear as far as its ray and both neighbours (half a metre each side) are: the
    // runner's width. A wider margin reads the narrow gaps of the hard rooms as closed.
    for (size_t i = 1; i + 1 < mRays.size(); ++i) {
        const float clear = std::min({mRays[i - 1].clear, mRays[i].clear, mRays[i + 1].clear});
        const float score = clear - kLateralCost * std::fabs(mRays[i].x - position.x);
        if (score > bestScore + kBetterBy) {
            bestScore = score;
            targetX = mRays[i].x;
        }
    }
    // With the way ahead clear and no safer lane, go for the nearest pickup whose lane stays clear.
    if (targetX == position.x && here >= lookAhead) {
        const float pickupX = PickupX(position, lookAhead);
        if (!std::isnan(pickupX)) targetX = pickupX;
    }
    // Time left before the danger ahead against the time the side move needs.
    const float timeToDanger = here / speed;
    const float sideTime = std::fabs(targetX - position.x) / kMaxSideSpeed + 0.15f;
    const float jumpSeconds = ahead.hole < ahead.deadly ? kHoleJumpSeconds : kJumpSeconds;
    if (here < lookAhead && timeToDanger < jumpSeconds && (sideTime > timeToDanger || targetX == position.x) &&
        runner->allowJump()) {
        BeginGesture(Gesture::Jump);
        return;
    }
    // Slam only where the whole way ahead is clear, so the landing is not in a hole.
    if (runner->isJumping() && !mSlamUsed && mAirTime > kSlamAfterSeconds && here >= lookAhead) {
        mSlamUsed = true;
        BeginGesture(Gesture::Slam);
        return;
    }
    Steer(targetX, position.x, velocity.x);
}

void RunBot::Look(const RocketController& runner, float lookAhead) {
    const glm::vec3 position = runner.GetTransform().Position();
    // Boxes around every lane's rays (see RayClear), a little wider than the rays reach.
    constexpr float kPad = 0.1f;
    const float left = mRays.front().x - kPad;
    const float right = mRays.back().x + kPad;
    const float bodyY = std::max(position.y, 0.0f) + 0.4f;
    mPhysics->GatherRayCandidates({left, bodyY - kPad, position.z - 0.2f - kPad},
                                  {right, bodyY + kPad, position.z - 0.2f + lookAhead + kPad}, mDeadlyCandidates,
                                  kDeadlyMask, engine::QueryTriggers::Ignore);
    mPhysics->GatherRayCandidates({left, -0.4f - kPad, position.z - kPad}, {right, -0.4f + kPad, position.z + lookAhead + kPad},
                                  mHoleCandidates, kHoleMask, engine::QueryTriggers::Collide);
    for (Ray& ray : mRays) ray.clear = RayClear({ray.x, position.y, position.z}, lookAhead);
}

void RunBot::LookForPickups(const glm::vec3& position, float lookAhead) {
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    // Gathered once, like the lanes' obstacles: the pickup and rail rays are cast among what lies in
    // the lanes' box instead of each walking the whole physics world.
    constexpr float kPad = 0.1f;
    const float left = mRays.front().x - kPad;
    const float right = mRays.back().x + kPad;
    mPhysics->GatherRayCandidates({left, kPickupRayHeight - kPad, position.z - kPad},
                                  {right, kPickupRayHeight + kPad, position.z + lookAhead + kPad}, mPickupCandidates,
                                  kPickupMask, engine::QueryTriggers::Collide);
    mPhysics->GatherRayCandidates({left - kPad, kRailRayHeight - kPad, position.z - kPad},
                                  {right + kPad, kRailRayHeight + kPad, position.z + lookAhead + kPad}, mRailCandidates,
                                  kRailMask, engine::QueryTriggers::Ignore);
    engine::RaycastHit hit;
    for (size_t i = 0; i < mRays.size(); ++i) {
        Ray& ray = mRays[i];
        ray.pickupZ = std::numeric_limits<float>::infinity();
        ray.pickupIsCoin = false;
        ray.railAhead = false;
        // On every other ray (a metre apart, less than a coin is wide): a ray is far cheaper than
        // a box query among many coins.
        if (i % 2 == 0 && mPhysics->Raycast(mPickupCandidates, {ray.x, kPickupRayHeight, position.z}, forward, hit, lookAhead) &&
            hit.HitCollider != nullptr) {
            ray.pickupZ = position.z + hit.Distance;
            ray.pickupIsCoin = hit.HitCollider->GetComponent<Coin>() != nullptr;
        }
    }
    // A rail is narrower than the lanes are apart, so it is looked for on each lane and halfway to the
    // next; a rail on either ray walls off the lanes it lies between.
    for (size_t i = 0; i < mRays.size(); ++i) {
        for (int half = 0; half < 2; ++half) {
            if (half == 1 && i + 1 == mRays.size()) break;
            const float x = mRays[i].x + 0.5f * kRaySpacing * static_cast<float>(half);
            if (!mPhysics->Raycast(mRailCandidates, {x, kRailRayHeight, position.z}, forward, hit, lookAhead)) continue;
            mRays[i].railAhead = true;
            if (half == 1) mRays[i + 1].railAhead = true;
        }
    }
    // A rail already beside the runner is not met by rays from its front: look sideways for it.
    const glm::vec3 side{position.x, kRailRayHeight, position.z};
    if (position.x > left && mPhysics->Raycast(mRailCandidates, side, {-1.0f, 0.0f, 0.0f}, hit, position.x - left)) {
        const float wall = position.x - hit.Distance;
        for (Ray& ray : mRays) ray.railAhead = ray.railAhead || ray.x <= wall + 0.5f * kRaySpacing;
    }
    if (position.x < right && mPhysics->Raycast(mRailCandidates, side, {1.0f, 0.0f, 0.0f}, hit, right - position.x)) {
        const float wall = position.x + hit.Distance;
        for (Ray& ray : mRays) ray.railAhead = ray.railAhead || ray.x >= wall - 0.5f * kRaySpacing;
    }
}

float RunBot::PickupX(const glm::vec3& position, float lookAhead) const {
    float bestZ = std::numeric_limits<float>::infinity();
    float bestX = std::numeric_limits<float>::quiet_NaN();
    const float fromIndex = std::round((position.x - mRays.front().x) / kRaySpacing);
    const size_t from = static_cast<size_t>(std::clamp(fromIndex, 0.0f, static_cast<float>(kRayCount - 1)));
    for (size_t lane = 1; lane + 1 < mRays.size(); ++lane) {
        const Ray& ray = mRays[lane];
        const float ahead = ray.pickupZ - position.z;
        // Letters, multipliers and power-ups come first: the nearest of those, else the nearest
        // coin.
        const float key = ray.pickupZ + (ray.pickupIsCoin ? kCoinPenalty : 0.0f);
        if (!(ahead >= 2.0f) || key >= bestZ) continue;
        // Every lane on the way there, and the pickup's own, must stay clear the whole look ahead (a
        // detour on a shorter clear way can leave the runner where the next row cannot be dodged).
        const size_t lo = std::max<size_t>(std::min(from, lane), 1) - 1;
        const size_t hi = std::min<size_t>(std::max(from, lane) + 1, kRayCount - 1);
        bool clear = true;
        // A rail on the way is no danger but the runner cannot cross it: running into its side or
        // its end holds the runner up.
        for (size_t r = lo; r <= hi && clear; ++r) clear = mRays[r].clear >= lookAhead && !mRays[r].railAhead;
        if (!clear) continue;
        bestZ = key;
        bestX = ray.x;
    }
    return bestX;
}

float RunBot::RayClear(const glm::vec3& from, float lookAhead) const {
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float clear = lookAhead;
    engine::RaycastHit hit;
    // Low enough to see the lowest barrier.
    const glm::vec3 body{from.x, std::max(from.y, 0.0f) + 0.4f, from.z - 0.2f};
    if (mPhysics->Raycast(mDeadlyCandidates, body, forward, hit, lookAhead)) clear = hit.Distance;
    mHits.clear();
    const int count = mPhysics->RaycastAll(mHoleCandidates, {from.x, -0.4f, from.z}, forward, mHits, clear);
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& h = mHits[static_cast<size_t>(i)];
        if (h.HitCollider != nullptr && h.HitCollider->GetGameObject().GetComponent<Hole>() != nullptr) {
            clear = std::min(clear, h.Distance);
            break;
        }
    }
    return clear;
}

RunBot::Ahead RunBot::LookAhead(const glm::vec3& from, float lookAhead) const {
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    Ahead ahead{lookAhead, lookAhead};
    engine::RaycastHit hit;
    // Deadly obstacles at body height, from just behind the runner's front.
    const glm::vec3 body{from.x, std::max(from.y, 0.0f) + 0.7f, from.z - 0.2f};
    if (mPhysics->SphereCast(body, kRunnerRadius, forward, hit, lookAhead, kDeadlyMask, engine::QueryTriggers::Ignore)) {
        ahead.deadly = hit.Distance;
    }
    // Holes: their triggers lie just under the road.
    const glm::vec3 road{from.x, -0.4f, from.z};
    mHits.clear();
    const int count = mPhysics->SphereCastAll(road, 0.3f, forward, mHits, lookAhead, kHoleMask, engine::QueryTriggers::Collide);
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& h = mHits[static_cast<size_t>(i)];
        if (h.HitCollider != nullptr && h.HitCollider->GetGameObject().GetComponent<Hole>() != nullptr) {
            ahead.hole = h.Distance;
            break;
        }
    }
    return ahead;
}

void RunBot::Steer(float targetX, float x, float vx) {
    const float wanted = std::clamp(kSideGain * (targetX - x), -kMaxSideSpeed, kMaxSideSpeed);
    const float dpi = mInput->Dpi();
    const float scale = dpi > 1.0f ? 326.0f / dpi : 1.0f;
    float pixels = std::clamp((wanted - vx) / (kSideSpeedPerPixel * scale), -kMaxPixelsPerStep, kMaxPixelsPerStep);
    pixels = std::round(pixels);
    const float width = static_cast<float>(mInput->ScreenWidth());
    const float height = static_cast<float>(mInput->ScreenHeight());
    if (!mFingerDown) {
        mFinger = {width * 0.5f, height * 0.3f};
        mInput->InjectFingerDown(kFinger, mFinger.x, mFinger.y);
        mFingerDown = true;
        return;
    }
    if (pixels == 0.0f) return;
    const float next = mFinger.x + pixels;
    if (next < width * 0.05f || next > width * 0.95f) {
        // Out of room on the screen: lift and put the finger down again in the middle.
        LiftFinger();
        return;
    }
    mFinger.x = next;
    mInput->InjectFingerMove(kFinger, mFinger.x, mFinger.y);
}

void RunBot::BeginGesture(Gesture gesture) {
    mGesture = gesture;
    mGestureStep = 0;
    if (gesture == Gesture::Jump) {
        ++jumps;
    } else {
        ++slams;
    }
    if (mFingerDown) {
        LiftFinger();
        return;
    }
    StepGesture();
}

void RunBot::StepGesture() {
    const float dpi = mInput->Dpi();
    const float scale = dpi > 1.0f ? 326.0f / dpi : 1.0f;
    const float stroke = kSwipePixels / scale * (mGesture == Gesture::Jump ? 1.0f : -1.0f);
    const float width = static_cast<float>(mInput->ScreenWidth());
    const float height = static_cast<float>(mInput->ScreenHeight());
    switch (mGestureStep++) {
    case 0:
        mFinger = {width * 0.5f, height * 0.4f};
        mInput->InjectFingerDown(kFinger, mFinger.x, mFinger.y);
        mFingerDown = true;
        break;
    case 1:
        mFinger.y += stroke;
        mInput->InjectFingerMove(kFinger, mFinger.x, mFinger.y);
        break;
    default:
        LiftFinger();
        mGesture = Gesture::None;
        break;
    }
}

void RunBot::LiftFinger() {
    mInput->InjectFingerUp(kFinger, mFinger.x, mFinger.y);
    mFingerDown = false;
}
