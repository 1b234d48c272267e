/*
 * Simulates rewarded video by turning each request into timed entries in mPending, which Update
 * takes out once due and hands to Raise. A show that passes the checks queues its opening events
 * and a Finish entry. That entry, or CloseEarly, leads to EndShow, which queues the closing events
 * and the next load. State such as mIsShowing changes at once in the calls, while listeners hear
 * of it at a later delivery. Time stands still between updates, since calls read mNow as the last
 * Update left it.
 */
#include "engine/platform/AdvertisingNetwork.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

AdvertisingNetwork::AdvertisingNetwork() {
    mPending.reserve(32);
    mDue.reserve(32);
}

void AdvertisingNetwork::Init(std::string_view, std::string_view) {
    // A second call changes nothing, so the first load is never queued twice.
    if (mIsInitialized) return;
    mIsInitialized = true;
    if (mSettings.Fail) LogError("AdvertisingNetwork : could not start (set to fail); no video will load");
    if (!mSettings.Fail && !mSettings.NoFill) Queue(mNow + mSettings.LoadDelaySeconds, Kind::Availability, true);
}

bool AdvertisingNetwork::IsPlacementCapped(std::string_view placement) const {
    // A cap of zero or less means no limit. With a cap of 2, the third show of a placement is
    // refused, since shows are counted as they start and refused ones are not counted.
    if (mSettings.CapPerPlacement <= 0) return false;
    const auto found = mShowsByPlacement.find(placement);
    return found != mShowsByPlacement.end() && found->second >= mSettings.CapPerPlacement;
}

void AdvertisingNetwork::ShowRewardedVideo(std::string_view placement) {
    // The first check that fails gives the reason, and each refusal returns before any show state
    // or count has changed.
    if (!mIsInitialized) {
        Queue(mNow, Kind::ShowFailed, false, kNotStartedError);
        return;
    }
    if (mSettings.Fail) {
        Queue(mNow, Kind::ShowFailed, false, kFailedError);
        return;
    }
    if (mIsShowing || !mIsAvailable) {
        Queue(mNow, Kind::ShowFailed, false, kNoVideoError);
        return;
    }
    if (IsPlacementCapped(placement)) {
        Queue(mNow, Kind::ShowFailed, false, kCappedError);
        return;
    }
    if (mSettings.Outcome == AdvertisingSettings::ShowOutcome::ShowFailed) {
        Queue(mNow, Kind::ShowFailed, false, "the video could not be played");
        return;
    }
    mPlacement.assign(placement);
    auto counted = mShowsByPlacement.find(placement);
    if (counted == mShowsByPlacement.end()) counted = mShowsByPlacement.emplace(std::string(placement), 0).first;
    ++counted->second;
    ++mShowsStarted;
    mColourIndex = (mShowsStarted - 1) % 4;
    mIsShowing = true;
    // Cleared here and not only when the event goes out, so a second request in the same frame is
    // refused.
    mIsAvailable = false;
    mShowStart = mNow;
    // These three share one due time and reach listeners in the order they are queued here.
    Queue(mNow, Kind::Opened);
    Queue(mNow, Kind::Availability, false);
    Queue(mNow, Kind::Started);
    Queue(mNow + mSettings.ShowSeconds, Kind::Finish);
}

void AdvertisingNetwork::CloseEarly() {
    if (!mIsShowing) return;
    // The queued Finish must go, or it would end this show a second time when its time came.
    std::erase_if(mPending, [](const Pending& p) { return p.Type == Kind::Finish; });
    EndShow(false, 0.0);
}

float AdvertisingNetwork::ShowFractionLeft() const {
    // Zero length is caught before the division. A 10 second show begun at 5 gives 0.75 at 7.5.
    if (!mIsShowing || mSettings.ShowSeconds <= 0.0) return 0.0f;
    const double left = 1.0 - (mNow - mShowStart) / mSettings.ShowSeconds;
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

void AdvertisingNetwork::Queue(double due, Kind kind, bool flag, std::string_view text) {
    // Text is only a view, so it must outlive the entry; the callers here pass literals and
    // constants.
    mPending.push_back(Pending{due, kind, flag, text});
}

void AdvertisingNetwork::Finish() {
    using Outcome = AdvertisingSettings::ShowOutcome;
    switch (mSettings.Outcome) {
    case Outcome::RewardThenClose: EndShow(true, 0.0); break;
    case Outcome::CloseThenReward: EndShow(true, mSettings.LateRewardSeconds); break;
    // Any other outcome closes without a reward, including one configured while the show was
    // running.
    default: EndShow(false, 0.0); break;
    }
}

// One closing event per show; a reward either comes before it or lateRewardDelay after it.
void AdvertisingNetwork::EndShow(bool rewarded, double lateRewardDelay) {
    mIsShowing = false;
    Queue(mNow, Kind::Ended);
    if (rewarded && lateRewardDelay <= 0.0) Queue(mNow, Kind::Rewarded);
    Queue(mNow, Kind::Closed);
    // For a show ending at 30 with a delay of 2, Closed is due at 30 and the reward at 32.
    if (rewarded && lateRewardDelay > 0.0) Queue(mNow + lateRewardDelay, Kind::Rewarded);
    if (!mSettings.NoFill) Queue(mNow + mSettings.LoadDelaySeconds, Kind::Availability, true);
}

void AdvertisingNetwork::Update(double realNow) {
    // Time never runs backwards, even if the caller's clock does.
    mNow = std::max(mNow, realNow);
    // Finishing a show queues its closing events, due now: they go out in the same update.
    for (int pass = 0; pass < 2 && !mPending.empty(); ++pass) {
        mDue.clear();
        for (const Pending& pending : mPending) {
            if (pending.Due <= mNow) mDue.push_back(pending);
        }
        if (mDue.empty()) return;
        // Due entries leave mPending before anything is raised, so a handler may queue more
        // without disturbing the loop over mDue.
        std::erase_if(mPending, [this](const Pending& p) { return p.Due <= mNow; });
        // Stability matters: entries with equal times must keep the order in which they were
        // queued.
        std::stable_sort(mDue.begin(), mDue.end(), [](const Pending& a, const Pending& b) { return a.Due < b.Due; });
        for (const Pending& event : mDue) Raise(event);
    }
}

void AdvertisingNetwork::Raise(const Pending& event) {
    switch (event.Type) {
    case Kind::Opened: OnVideoOpened.Raise(); break;
    case Kind::Closed: OnVideoClosed.Raise(); break;
    case Kind::Availability:
        // Settings may have changed since this was queued, so a load is checked again and dropped
        // if it no longer applies.
        if (event.Flag && (mIsShowing || mSettings.NoFill || mSettings.Fail)) break;
        mIsAvailable = event.Flag;
        OnAvailabilityChanged.Raise(event.Flag);
        break;
    case Kind::Started: OnVideoStarted.Raise(); break;
    case Kind::Ended: OnVideoEnded.Raise(); break;
    case Kind::Rewarded: OnVideoRewarded.Raise(mPlacement); break;
    case Kind::ShowFailed:
        mText.assign(event.Text);
        OnShowFailed.Raise(mText);
        break;
    case Kind::Finish: Finish(); break;
    }
}

} // namespace engine
