/*
 * Show and Hide share one coroutine; mIsShown turns true only after the wait, but false as soon as
 * Hide is called.
 */
#include "services/AdTransitionStandIn.h"

void AdTransitionStandIn::Show(std::function<void()> onShown) { StartRoutine(Fade(true, std::move(onShown))); }

void AdTransitionStandIn::Hide(std::function<void()> onHidden) {
    mIsShown = false;
    StartRoutine(Fade(false, std::move(onHidden)));
}

engine::Routine AdTransitionStandIn::Fade(bool show, std::function<void()> done) {
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    if (show) mIsShown = true;
    if (done) done();
}
