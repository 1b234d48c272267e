/*
 * Close raises the loading flag before running its callback synchronously; Open2 lowers it.
 */
#include "core/SceneTransitionStandIn.h"

void SceneTransitionStandIn::Close(Callback callback) {
    mIsLoading = true;
    if (callback) callback();
}

void SceneTransitionStandIn::Open2() {
    mIsLoading = false;
    ++mOpenCount;
}
