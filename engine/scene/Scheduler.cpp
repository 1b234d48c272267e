/*
 * Runs coroutines and delayed method calls on behalf of components. Starting a routine runs it at
 * once up to its first wait; later the frame and fixed-step passes scan the list and hand those
 * whose wait is over to ResumeEntry, which either frees the routine or arms its next wait. Resumed
 * code can call back into the scheduler, so while mIterating is above zero ended entries are only
 * marked Dead and their slots stay in place. Compact erases them once no loop holds an index.
 */
#include "engine/scene/Scheduler.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine {

// Returning from here takes the coroutine to its final suspend point, so ResumeEntry sees it as
// done, frees it and wakes its waiters as after a normal end.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame goes on.
    LogError("Routine ended by an exception");
}

bool RoutineHandleAwaiter::await_suspend(Routine::Handle handle) {
    Scheduler* scheduler = handle.promise().Owner;
    // Returning false resumes the awaiting routine at once, so a target that has already ended
    // costs no frame.
    if (scheduler == nullptr || scheduler->IsRoutineDone(Target.Id)) return false;
    RoutineWait& wait = handle.promise().Wait;
    // Clearing drops the previous wait's condition and its Armed flag, so ArmWait treats this as a
    // new wait.
    wait = {};
    wait.Kind = WaitKind::Routine;
    wait.RoutineId = Target.Id;
    return true;
}

bool NestedRoutineAwaiter::await_suspend(Routine::Handle handle) {
    Scheduler* scheduler = handle.promise().Owner;
    if (scheduler == nullptr) return false;
    // The child runs to its first wait inside this call. If it ends there, or could not be started
    // (id 0), the check below lets the parent continue without suspending.
    const uint64_t child = scheduler->StartChild(handle.promise().Id, std::move(Child));
    if (scheduler->IsRoutineDone(child)) return false;
    RoutineWait& wait = handle.promise().Wait;
    wait = {};
    wait.Kind = WaitKind::Routine;
    wait.RoutineId = child;
    return true;
}

Scheduler::Scheduler() {
    mRoutines.reserve(256);
    mInvokes.reserve(256);
    mDueScratch.reserve(256);
}

// Entries already killed have given up their handle; the remaining frames are destroyed here,
// along with their locals.
Scheduler::~Scheduler() {
    for (RoutineEntry& entry : mRoutines) {
        if (!entry.Dead && entry.Handle) entry.Handle.destroy();
    }
}

// Returns 0 for an empty routine, the id that RoutineHandle::Valid() reports as invalid.
uint64_t Scheduler::StartEntry(const Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    const uint64_t id = mNextId++;
    // Owner and Id must be in the promise before the first resume, because the awaiters read them
    // from there.
    handle.promise().Owner = this;
    handle.promise().Id = id;
    RoutineEntry entry;
    entry.Id = id;
    entry.OwnerKey = &owner;
    entry.Owner = Ref<Component>(const_cast<Component*>(&owner)); // Ref only reads identity
    entry.Handle = handle;
    mRoutines.push_back(std::move(entry));
    ResumeEntry(mRoutines.size() - 1);
    return id;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) { return {StartEntry(owner, std::move(routine))}; }

// The child gets the parent's owner, so StopAll on that component ends both. The owner is copied
// out first because StartEntry may grow the vector and leave parent dangling.
uint64_t Scheduler::StartChild(uint64_t parentId, Routine routine) {
    const RoutineEntry* parent = FindEntry(parentId);
    if (parent == nullptr) return 0;
    const Component* owner = parent->OwnerKey;
    return StartEntry(*owner, std::move(routine));
}

// Takes an index, not a reference, because the resumed code may start routines and reallocate
// mRoutines.
void Scheduler::ResumeEntry(size_t index) {
    Routine::Handle handle = mRoutines[index].Handle;
    // While Running is set, Kill only records the request; destroying a coroutine that is
    // executing is undefined behaviour.
    mRoutines[index].Running = true;
    ++mIterating;
    handle.resume();
    RoutineEntry& entry = mRoutines[index]; // the vector may have grown meanwhile
    entry.Running = false;
    const bool finished = handle.done();
    const uint64_t id = entry.Id;
    // Running is already cleared, so Kill frees the frame now. Waiters of a routine that was
    // stopped rather than finished are not woken here; the next ResumeFrame finds their wait over.
    if (finished || entry.StopRequested) {
        Kill(entry);
    } else {
        // Marks the entry as served, so the scan in progress does not resume it a second time.
        entry.Pass = mPass;
        ArmWait(entry);
    }
    // Whoever waits for it goes on at once, in the same pass: a nested routine's end must not
    // cost its parent a frame.
    if (finished) ResumeWaitersOf(id);
    --mIterating;
    if (mIterating == 0) Compact();
}

// Chains unwind in one go: if A waits for B and B for C, the end of C resumes B, and if B then
// ends, its own ResumeEntry resumes A.
void Scheduler::ResumeWaitersOf(uint64_t id) {
    for (size_t i = 0; i < mRoutines.size(); ++i) {
        const RoutineEntry& waiter = mRoutines[i];
        // Dead must be tested before the promise is read, because a dead entry has no handle.
        if (waiter.Dead || waiter.Running || waiter.StopRequested) continue;
        const RoutineWait& wait = waiter.Handle.promise().Wait;
        if (wait.Kind == WaitKind::Routine && wait.RoutineId == id) ResumeEntry(i);
    }
}

// Turns a duration into a deadline: a 1.5 second game wait that begins at mGameTime 10 gets Until
// 11.5.
void Scheduler::ArmWait(RoutineEntry& entry) {
    RoutineWait& wait = entry.Handle.promise().Wait;
    if (wait.Armed) return;
    wait.Armed = true;
    wait.Frame = mFrame;
    if (wait.Kind == WaitKind::GameSeconds) wait.Until = mGameTime + wait.Seconds;
    if (wait.Kind == WaitKind::RealSeconds) wait.Until = mRealTime + wait.Seconds;
}

bool Scheduler::IsWaitOver(const RoutineEntry& entry) const {
    const RoutineWait& wait = entry.Handle.promise().Wait;
    // A wait begun in this frame's update is not over in this frame's routine phase, even when
    // its time or condition is already met.
    const bool laterFrame = mFrame > wait.Frame;
    switch (wait.Kind) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::GameSeconds: return laterFrame && mGameTime >= wait.Until;
    case WaitKind::RealSeconds: return laterFrame && mRealTime >= wait.Until;
    // Only ResumeFixedStep ends these waits.
    case WaitKind::FixedStep: return false;
    // An empty condition counts as met. The frame test comes first, so the condition is not called
    // in the frame the wait began.
    case WaitKind::Condition: return laterFrame && (!wait.Condition || wait.Condition() == wait.ResumeWhen);
    // Needs no later frame, and also covers a target that was stopped or already compacted away.
    case WaitKind::Routine: return IsRoutineDone(wait.RoutineId);
    }
    return true;
}

void Scheduler::ResumeFrame() {
    // The new number makes entries resumed in earlier passes eligible again, once.
    ++mPass;
    ++mIterating;
    // Routines started during this pass are appended and skipped by the Pass test.
    for (size_t i = 0; i < mRoutines.size(); ++i) {
        RoutineEntry& entry = mRoutines[i];
        if (entry.Dead || entry.Running || entry.Pass == mPass) continue;
        if (entry.Handle.promise().Wait.Kind == WaitKind::FixedStep) continue;
        if (!IsWaitOver(entry)) continue;
        ResumeEntry(i);
    }
    --mIterating;
    Compact();
}

// Does not ask for a later frame, so a loop on WaitForFixedUpdate advances once per call even when
// several fixed steps fall in one frame.
void Scheduler::ResumeFixedStep() {
    ++mPass;
    ++mIterating;
    for (size_t i = 0; i < mRoutines.size(); ++i) {
        RoutineEntry& entry = mRoutines[i];
        if (entry.Dead || entry.Running || entry.Pass == mPass) continue;
        if (entry.Handle.promise().Wait.Kind != WaitKind::FixedStep) continue;
        ResumeEntry(i);
    }
    --mIterating;
    Compact();
}

void Scheduler::Kill(RoutineEntry& entry) {
    if (entry.Dead) return;
    if (entry.Running) {
        // Stopped from inside itself: it is freed when it next suspends.
        entry.StopRequested = true;
        return;
    }
    // Dead is set and the handle taken before destroy(), because destructors of the frame's locals
    // may call back into the scheduler and must find this routine ended.
    entry.Dead = true;
    Routine::Handle handle = std::exchange(entry.Handle, {});
    if (handle) handle.destroy();
}

// An id of 0 or of an ended routine matches nothing. A child the routine was awaiting is a
// separate entry and keeps running.
void Scheduler::Stop(RoutineHandle handle) {
    if (RoutineEntry* entry = FindEntry(handle.Id)) Kill(*entry);
    if (mIterating == 0) Compact();
}

void Scheduler::StopAll(const Component& owner) {
    // Keeps a Stop made by a destroyed frame's locals from compacting the vector under this loop.
    ++mIterating;
    for (size_t i = 0; i < mRoutines.size(); ++i) {
        if (mRoutines[i].OwnerKey == &owner) Kill(mRoutines[i]);
    }
    --mIterating;
    if (mIterating == 0) Compact();
}

void Scheduler::Clear() {
    ++mIterating;
    for (size_t i = 0; i < mRoutines.size(); ++i) Kill(mRoutines[i]);
    // Only marked, because RunInvokes may be holding indices into this vector.
    for (InvokeEntry& entry : mInvokes) entry.Dead = true;
    --mIterating;
    if (mIterating == 0) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const { return !IsRoutineDone(handle.Id); }

// An unknown id counts as done, since ended entries are erased. So does a routine told to stop
// that has not suspended yet.
bool Scheduler::IsRoutineDone(uint64_t id) const {
    const RoutineEntry* entry = FindEntry(id);
    return entry == nullptr || entry->Dead || entry->StopRequested;
}

int Scheduler::RunningCount() const {
    int count = 0;
    for (const RoutineEntry& entry : mRoutines) count += (!entry.Dead && !entry.StopRequested) ? 1 : 0;
    return count;
}

Scheduler::RoutineEntry* Scheduler::FindEntry(uint64_t id) {
    if (id == 0) return nullptr;
    // Ids grow with the vector's order, so a binary search finds them.
    auto it = std::lower_bound(mRoutines.begin(), mRoutines.end(), id,
                               [](const RoutineEntry& e, uint64_t value) { return e.Id < value; });
    return (it != mRoutines.end() && it->Id == id) ? &*it : nullptr;
}

const Scheduler::RoutineEntry* Scheduler::FindEntry(uint64_t id) const {
    return const_cast<Scheduler*>(this)->FindEntry(id); // same lookup, no mutation
}

// Shifts indices and invalidates entry pointers, so no loop may be relying on them. remove_if
// keeps the relative order, which the binary search in FindEntry depends on.
void Scheduler::Compact() {
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [](const RoutineEntry& e) { return e.Dead; }),
                    mRoutines.end());
    mInvokes.erase(std::remove_if(mInvokes.begin(), mInvokes.end(), [](const InvokeEntry& e) { return e.Dead; }),
                   mInvokes.end());
}

// A negative delay counts as 0, and a repeat of 0 or less means a single call. The method is kept
// by pointer and must outlive the entry.
void Scheduler::Invoke(Component& owner, const MethodInfo& method, float delay, float repeat) {
    InvokeEntry entry;
    entry.OwnerKey = &owner;
    entry.Owner = Ref<Component>(&owner);
    entry.Method = &method;
    entry.Due = mGameTime + std::max(0.0f, delay);
    entry.Repeat = repeat;
    entry.Order = mNextInvokeOrder++;
    mInvokes.push_back(entry);
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    for (InvokeEntry& entry : mInvokes) {
        if (entry.OwnerKey == &owner && entry.Method->Name() == method) entry.Dead = true;
    }
    if (mIterating == 0) Compact();
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    for (InvokeEntry& entry : mInvokes) {
        if (entry.OwnerKey == &owner) entry.Dead = true;
    }
    if (mIterating == 0) Compact();
}

// A method called by its own one-shot invoke gets false here, as that entry is already dead; a
// repeating one gets true.
bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    for (const InvokeEntry& entry : mInvokes) {
        if (!entry.Dead && entry.OwnerKey == &owner && entry.Method->Name() == method) return true;
    }
    return false;
}

bool Scheduler::IsInvoking(const Component& owner) const {
    for (const InvokeEntry& entry : mInvokes) {
        if (!entry.Dead && entry.OwnerKey == &owner) return true;
    }
    return false;
}

void Scheduler::RunInvokes() {
    // Due entries are collected before any call, so an invoke added by a called method waits for a
    // later run even with no delay.
    mDueScratch.clear();
    for (size_t i = 0; i < mInvokes.size(); ++i) {
        if (!mInvokes[i].Dead && mInvokes[i].Due <= mGameTime) mDueScratch.push_back(i);
    }
    if (mDueScratch.empty()) return;
    std::sort(mDueScratch.begin(), mDueScratch.end(), [this](size_t a, size_t b) {
        const InvokeEntry& x = mInvokes[a];
        const InvokeEntry& y = mInvokes[b];
        // Equal due times fall back to the order in which the invokes were made.
        return x.Due != y.Due ? x.Due < y.Due : x.Order < y.Order;
    });
    ++mIterating;
    for (size_t index : mDueScratch) {
        // An earlier call in this loop may have cancelled it.
        if (mInvokes[index].Dead) continue;
        Component* owner = mInvokes[index].Owner.Get();
        if (owner == nullptr) {
            mInvokes[index].Dead = true;
            continue;
        }
        const MethodInfo* method = mInvokes[index].Method;
        if (mInvokes[index].Repeat > 0.0f) {
            // Steps from the due time, not from now, so repeats do not drift. With Due 2.0, Repeat
            // 0.5 and mGameTime 3.1 it is called once, moves to 2.5 and is due again in the next
            // run. Doing this before the call lets the method cancel its own repeat.
            mInvokes[index].Due += mInvokes[index].Repeat;
        } else {
            mInvokes[index].Dead = true;
        }
        method->Call(*owner, {});
    }
    --mIterating;
    Compact();
}

} // namespace engine
