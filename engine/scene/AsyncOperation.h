#pragma once

#include "engine/scene/Routine.h"

#include <functional>
#include <memory>

namespace engine {

// A piece of work that finishes in a later frame (a scene load or unload, a file read).
// Shared between the one doing the work and everyone waiting for it.
class AsyncOperation {
public:
    bool IsDone() const { return mDone; }
    float Progress() const { return mDone ? 1.0f : mProgress; }
    void SetProgress(float progress) { mProgress = progress; }
    void Finish() {
        mDone = true;
        if (mOnCompleted) mOnCompleted();
    }
    void OnCompleted(std::function<void()> callback) { mOnCompleted = std::move(callback); }

private:
    bool mDone = false;
    float mProgress = 0.0f;
    std::function<void()> mOnCompleted;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// co_await operation: resumes in the routine phase of the first frame that sees it done.
inline detail::WaitAwaiter operator co_await(const AsyncOperationPtr& operation) {
    AsyncOperationPtr op = operation;
    return WaitUntil([op] { return !op || op->IsDone(); });
}

} // namespace engine
