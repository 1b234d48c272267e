/*
 * Runs tweens in a fixed pool of slots. Start takes a free slot, Update advances each tween by its
 * chosen clock, and Begin, Sample and Finish read the start value, set values on the way and set
 * the last one. User callables may start or kill tweens at any of these points, so code that goes
 * on after such a call first checks that the tween still lives. Released slots are queued, and are
 * cleaned and reused only once the outermost Update or Kill call has returned.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keys an authored easing curve may have before assigning it to a slot allocates (once per slot).
constexpr std::size_t kReservedCurveKeys = 8;

// Zero, negative, NaN and infinite times all become 0, so a bad delta moves nothing and a bad
// duration makes an instant tween.
float SanitiseSeconds(float seconds) { return seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f; }

} // namespace

TweenManager::TweenManager(int capacity) {
    const auto count = static_cast<std::size_t>(std::max(capacity, 0));
    mTweens.resize(count);
    for (Tween& tween : mTweens) {
        tween.Curve.Reserve(kReservedCurveKeys);
    }
    // An index is in at most one of these lists at a time, so room for count entries means later
    // pushes do not allocate.
    mFree.reserve(count);
    mPendingFree.reserve(count);
    // Handed out from the back: index 0 first, so a fresh manager fills its pool in order.
    for (std::size_t i = count; i-- > 0;) {
        mFree.push_back(static_cast<uint32_t>(i));
    }
}

TweenManager::~TweenManager() = default;

TweenBuilder TweenManager::Start(glm::vec4 endOrOffset, float duration, Getter getter, Setter setter) {
    if (mFree.empty()) {
        // Only the first refusal is logged, though all are counted. The empty handle returned
        // below turns the rest of the caller's chain into no-ops.
        if (mRefusedCount++ == 0) {
            LogWarningF("TweenManager: all {} tweens are in use; new tweens are refused", mTweens.size());
        }
        return TweenBuilder(*this, TweenHandle{});
    }
    const uint32_t index = mFree.back();
    mFree.pop_back();
    // Slots at or above this mark have never been used, so Update and KillMatching can stop there.
    mHighWater = std::max(mHighWater, index + 1);

    Tween& tween = mTweens[index];
    // The other callbacks and the link need no reset here, because FlushPendingFree emptied them
    // before the slot became free again.
    tween.Get = std::move(getter);
    tween.Set = std::move(setter);
    tween.Start = glm::vec4(0.0f);
    tween.End = glm::vec4(0.0f);
    tween.Change = glm::vec4(0.0f);
    tween.EndOrOffset = endOrOffset;
    tween.Duration = SanitiseSeconds(duration);
    tween.Delay = 0.0f;
    tween.CycleTime = 0.0f;
    tween.Cycle = 0;
    tween.Loops = 1;
    tween.Target = nullptr;
    tween.Id = 0;
    tween.HasId = false;
    tween.IsRelative = false;
    tween.UsesCurve = false;
    tween.Easing = Ease::Linear;
    tween.Loop = LoopType::Restart;
    tween.Time = UpdateTime::Game;
    tween.State = Phase::Waiting;
    // Serials grow with each start, which lets a running pass tell older tweens from those its
    // callbacks started.
    tween.Serial = ++mNextSerial;
    ++mActiveCount;
    return TweenBuilder(*this, HandleOf(tween));
}

TweenManager::Tween* TweenManager::Find(TweenHandle handle) {
    return const_cast<Tween*>(std::as_const(*this).Find(handle)); // same lookup, mutable access
}

const TweenManager::Tween* TweenManager::Find(TweenHandle handle) const {
    if (!handle.IsValid() || handle.Index >= mTweens.size()) {
        return nullptr;
    }
    const Tween& tween = mTweens[handle.Index];
    // Release changes the generation, so an old handle fails here even when the slot already holds
    // a new tween.
    if (tween.Generation != handle.Generation || !IsLive(tween.State)) {
        return nullptr;
    }
    return &tween;
}

TweenHandle TweenManager::HandleOf(const Tween& tween) const {
    return TweenHandle{static_cast<uint32_t>(&tween - mTweens.data()), tween.Generation};
}

bool TweenManager::IsAlive(const Tween& tween, uint32_t generation) const {
    return tween.Generation == generation && IsLive(tween.State);
}

bool TweenManager::IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }

bool TweenManager::Kill(TweenHandle handle, bool complete) {
    Tween* tween = Find(handle);
    if (tween == nullptr) {
        return false;
    }
    // The bracket keeps released callables intact until the kill is over, which matters when a
    // tween's own callback kills it.
    EnterCallbacks();
    KillOne(*tween, complete);
    LeaveCallbacks();
    return true;
}

bool TweenManager::Complete(TweenHandle handle) { return Kill(handle, true); }

int TweenManager::KillTarget(const void* target, bool complete) {
    // Null is the default Target, so matching it would kill every tween that was never given one.
    if (target == nullptr) {
        return 0;
    }
    return KillMatching([target](const Tween& tween) { return tween.Target == target; }, complete);
}

int TweenManager::KillId(int id, bool complete) {
    return KillMatching([id](const Tween& tween) { return tween.HasId && tween.Id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const Tween&) { return true; }, complete);
}

template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
    // Tweens started by callbacks during this pass get higher serials and are spared. Without
    // this, completing everything could also kill the successors that OnComplete has just started.
    const uint64_t lastSerial = mNextSerial;
    const uint32_t end = mHighWater;
    int killed = 0;
    EnterCallbacks();
    for (uint32_t i = 0; i < end; ++i) {
        Tween& tween = mTweens[i];
        if (IsLive(tween.State) && tween.Serial <= lastSerial && match(tween)) {
            KillOne(tween, complete);
            ++killed;
        }
    }
    LeaveCallbacks();
    return killed;
}

void TweenManager::KillOne(Tween& tween, bool complete) {
    switch (tween.State) {
    case Phase::Finishing:
        // Completed from inside its own last set or update callback: it is finishing already.
        if (complete) {
            return;
        }
        break;
    case Phase::Starting:
        // Killed from inside its own getter: there is no start value to complete from.
        complete = false;
        break;
    default:
        break;
    }
    if (!complete) {
        Release(tween);
        return;
    }
    // A tween still in its delay has no start value, which relative, Yoyo and Incremental ends are
    // computed from, so it is read now. False means the getter killed the tween, which is then
    // already released.
    if (tween.State == Phase::Waiting && !Begin(tween)) {
        return;
    }
    Finish(tween);
}

void TweenManager::Update(float gameDelta, float realDelta) {
    const float game = SanitiseSeconds(gameDelta);
    const float real = SanitiseSeconds(realDelta);
    // Tweens started by callbacks in this pass wait for the next Update instead of moving in the
    // frame that created them.
    const uint64_t lastSerial = mNextSerial;
    const uint32_t end = mHighWater;
    EnterCallbacks();
    for (uint32_t i = 0; i < end; ++i) {
        Tween& tween = mTweens[i];
        // Starting and Finishing tweens are skipped because their own callback is still running,
        // which happens when Update is called from inside it.
        if ((tween.State == Phase::Waiting || tween.State == Phase::Running) && tween.Serial <= lastSerial) {
            Advance(tween, tween.Time == UpdateTime::Real ? real : game);
        }
    }
    LeaveCallbacks();
}

void TweenManager::Advance(Tween& tween, float delta) {
    const uint32_t generation = tween.Generation;
    // Asked before anything else, even during the delay, so no getter or setter touches an object
    // that is gone.
    if (tween.Link && !tween.Link()) {
        Release(tween);
        return;
    }
    if (tween.State == Phase::Waiting) {
        tween.Delay -= delta;
        if (tween.Delay > 0.0f) {
            return;
        }
        // With a delay of 0.2 and a delta of 0.5, Delay drops to -0.3 and the tween moves by 0.3
        // in this same frame, so a long frame does not make it start late.
        delta = -tween.Delay; // what is left of this frame after the delay ran out
        tween.Delay = 0.0f;
        if (!Begin(tween)) {
            return;
        }
    }

    const bool isEndless = tween.Loops < 0;
    const float cycleLength = tween.Loop == LoopType::Yoyo ? 2.0f * tween.Duration : tween.Duration;
    bool loopEnded = false;
    // Handled apart because the loop count below divides by cycleLength. A finite tween finishes
    // at once, however many loops it has.
    if (cycleLength <= 0.0f) {
        if (!isEndless) {
            Finish(tween);
            return;
        }
        // An endless tween of no duration rests on its loop's end value until it is killed.
        if (tween.Set) {
            tween.Set(FinalValue(tween));
            if (!IsAlive(tween, generation)) {
                return;
            }
        }
        if (tween.OnUpdate) {
            tween.OnUpdate();
        }
        return;
    }
    tween.CycleTime += delta;
    if (tween.CycleTime >= cycleLength) {
        // Half the int range, so that the capped Cycle plus passedLoops cannot overflow when they
        // are added below.
        constexpr int kMaxCount = std::numeric_limits<int>::max() / 2;
        // One long frame may pass several loops. With a duration of 1 and CycleTime 2.5, passed is
        // 2: a tween of 2 loops finishes, while one of 5 goes on with Cycle 2 and CycleTime 0.5.
        const float passed = std::floor(tween.CycleTime / cycleLength);
        // The cap comes before the cast because converting a float too large for int is undefined.
        const int passedLoops = passed >= static_cast<float>(kMaxCount) ? kMaxCount : static_cast<int>(passed);
        if (!isEndless && passedLoops >= tween.Loops - tween.Cycle) {
            Finish(tween);
            return;
        }
        // Incremental loops keep counting so each adds the change again; the others only need the
        // count to know when to stop, and an endless one may as well stay at 0.
        tween.Cycle = isEndless && tween.Loop != LoopType::Incremental ? 0 : std::min(tween.Cycle, kMaxCount) + passedLoops;
        // The clamp absorbs rounding, which could otherwise leave the remainder slightly outside
        // the cycle.
        tween.CycleTime = std::clamp(tween.CycleTime - passed * cycleLength, 0.0f, cycleLength);
        loopEnded = true;
    }

    // Runs before the new value is set, so changes the callback makes to the tween, such as
    // another ease, already shape this frame's sample.
    if (loopEnded && tween.OnLoop) {
        tween.OnLoop();
        if (!IsAlive(tween, generation)) {
            return;
        }
    }
    if (tween.Set) {
        tween.Set(Sample(tween));
        if (!IsAlive(tween, generation)) {
            return;
        }
    }
    if (tween.OnUpdate) {
        tween.OnUpdate();
    }
}

// Returns false if the getter killed the tween. The Starting phase tells KillOne that there is
// nothing to complete from yet.
bool TweenManager::Begin(Tween& tween) {
    const uint32_t generation = tween.Generation;
    tween.State = Phase::Starting;
    const glm::vec4 start = tween.Get ? tween.Get() : glm::vec4(0.0f);
    if (!IsAlive(tween, generation)) {
        return false;
    }
    // Stored only after the check above, so a killed tween's slot is not written. A relative tween
    // with start 2 and offset 3 gets End 5 and Change 3.
    tween.Start = start;
    tween.End = tween.IsRelative ? start + tween.EndOrOffset : tween.EndOrOffset;
    tween.Change = tween.End - start;
    tween.State = Phase::Running;
    return true;
}

void TweenManager::Finish(Tween& tween) {
    const uint32_t generation = tween.Generation;
    // Marks the tween so that a Complete call from the setter or OnUpdate below is ignored instead
    // of finishing it a second time; a plain kill still works and suppresses OnComplete.
    tween.State = Phase::Finishing;
    if (tween.Set) {
        tween.Set(FinalValue(tween));
        if (!IsAlive(tween, generation)) {
            return;
        }
    }
    if (tween.OnUpdate) {
        tween.OnUpdate();
        if (!IsAlive(tween, generation)) {
            return;
        }
    }
    // Released first so that the callback sees the tween as finished and may start its successor.
    // The callables stay in place until the outermost call returns (see mPendingFree).
    Release(tween);
    if (tween.OnComplete) {
        tween.OnComplete();
    }
}

void TweenManager::Release(Tween& tween) {
    tween.State = Phase::Dead;
    // Wraps to 1 because generation 0 marks a handle that was never issued.
    tween.Generation = tween.Generation == std::numeric_limits<uint32_t>::max() ? 1 : tween.Generation + 1;
    --mActiveCount;
    // The slot is Dead rather than Free for now, so Start cannot hand it out while its callables
    // may still be running.
    mPendingFree.push_back(static_cast<uint32_t>(&tween - mTweens.data()));
    if (mCallbackDepth == 0) {
        FlushPendingFree();
    }
}

void TweenManager::LeaveCallbacks() {
    // Only the outermost exit cleans up; a Kill made from inside a callback leaves its slots
    // queued.
    if (--mCallbackDepth == 0) {
        FlushPendingFree();
    }
}

void TweenManager::FlushPendingFree() {
    for (uint32_t index : mPendingFree) {
        Tween& tween = mTweens[index];
        tween.Get.Reset();
        tween.Set.Reset();
        tween.OnUpdate.Reset();
        tween.OnLoop.Reset();
        tween.OnComplete.Reset();
        tween.Link.Reset();
        tween.State = Phase::Free;
        mFree.push_back(index);
    }
    mPendingFree.clear();
}

float TweenManager::EaseAt(const Tween& tween, float progress) const {
    // The result may lie outside 0..1, as with the Back and Elastic eases, and is used unclamped
    // so that overshoot reaches the setter.
    return tween.UsesCurve ? tween.Curve.Evaluate(progress) : Evaluate(tween.Easing, progress);
}

glm::vec4 TweenManager::Sample(const Tween& tween) const {
    // On a Yoyo tween this runs to 2: with a duration of 1, CycleTime 1.5 gives 1.5, which is
    // folded back to 0.5.
    float progress = tween.Duration > 0.0f ? tween.CycleTime / tween.Duration : 1.0f;
    if (tween.Loop == LoopType::Yoyo && progress > 1.0f) {
        // The way back replays the way there in reverse, ease included.
        progress = 2.0f - progress;
    }
    progress = std::clamp(progress, 0.0f, 1.0f);
    const float eased = EaseAt(tween, progress);
    // Incremental loops start where the last one ended: from 0 with a Change of 10, Cycle 2 and
    // eased 0.5 give 25.
    const glm::vec4 base =
        tween.Loop == LoopType::Incremental ? tween.Start + tween.Change * static_cast<float>(tween.Cycle) : tween.Start;
    return base + tween.Change * eased;
}

// Computed without the ease, so a tween lands exactly on its end even if its curve does not finish
// at 1. Yoyo ends where it began.
glm::vec4 TweenManager::FinalValue(const Tween& tween) const {
    switch (tween.Loop) {
    case LoopType::Yoyo:
        return tween.Start;
    case LoopType::Incremental: {
        // An endless tween completed by a kill rests at the end of the loop it is in: Cycle 2
        // gives three times Change.
        const int loops = tween.Loops < 0 ? tween.Cycle + 1 : tween.Loops;
        return tween.Start + tween.Change * static_cast<float>(loops);
    }
    case LoopType::Restart:
        break;
    }
    return tween.End;
}

} // namespace engine
