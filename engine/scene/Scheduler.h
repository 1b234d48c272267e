#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class MethodInfo;

// Runs the world's routines and delayed calls. Each belongs to a component and ends with it.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Clocks as of the current frame; set by the world before each phase.
    void SetClocks(double gameTime, double realTime, uint64_t frame) {
        mGameTime = gameTime;
        mRealTime = realTime;
        mFrame = frame;
    }

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Ends every routine and delayed call; the world does this before it frees its objects, so
    // that a routine's locals never outlive the component they belong to.
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    // Resumes every routine whose wait is over (NextFrame, seconds, conditions, other routines).
    void ResumeFrame();
    // Resumes routines waiting for a fixed step; called after each physics step.
    void ResumeFixedStep();

    void Invoke(Component& owner, const MethodInfo& method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view method) const;
    bool IsInvoking(const Component& owner) const;
    // Runs delayed calls that are due, in due-time order (then call order).
    void RunInvokes();

    // Used by the awaiters of nested routines.
    uint64_t StartChild(uint64_t parentId, Routine routine);
    bool IsRoutineDone(uint64_t id) const;

private:
    struct RoutineEntry {
        uint64_t Id = 0;
        const Component* OwnerKey = nullptr;
        Ref<Component> Owner;
        Routine::Handle Handle;
        uint64_t Pass = 0; // the resume pass that set its current wait
        bool Running = false;
        bool StopRequested = false;
        bool Dead = false;
    };
    struct InvokeEntry {
        const Component* OwnerKey = nullptr;
        Ref<Component> Owner;
        const MethodInfo* Method = nullptr;
        double Due = 0.0;
        float Repeat = 0.0f;
        uint64_t Order = 0;
        bool Dead = false;
    };

    uint64_t StartEntry(const Component& owner, Routine routine);
    void ResumeEntry(size_t index);
    void ResumeWaitersOf(uint64_t id);
    void ArmWait(RoutineEntry& entry);
    bool IsWaitOver(const RoutineEntry& entry) const;
    void Kill(RoutineEntry& entry);
    void Compact();
    RoutineEntry* FindEntry(uint64_t id);
    const RoutineEntry* FindEntry(uint64_t id) const;

    std::vector<RoutineEntry> mRoutines;
    std::vector<InvokeEntry> mInvokes;
    std::vector<size_t> mDueScratch;
    uint64_t mNextId = 1;
    uint64_t mNextInvokeOrder = 1;
    uint64_t mPass = 1;
    int mIterating = 0;
    double mGameTime = 0.0;
    double mRealTime = 0.0;
    uint64_t mFrame = 0;
};

} // namespace engine
