/*
 * Forwards a component's requests to its game object, the world and the world's scheduler. The
 * links it relies on, mGameObject and mType, are filled in when a game object attaches it, so a
 * constructor cannot use these methods. Calls by name look the method up in mType first, then run
 * it at once in CallMethod or hand it to the scheduler in InvokeRepeating.
 */
#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <string>

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return mGameObject->GetTransform(); }

const std::string& Component::Name() const { return mGameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    // Stored before the world is told, so hooks run from there already see the new state.
    mEnabled = enabled;
    GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return mEnabled && mGameObject->ActiveInHierarchy(); }

Time& Component::GetTime() const { return GetWorld().GetTime(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Destruction waits for the end of the frame, so a component already marked for it can still
    // get here and is refused too.
    if (!mGameObject->ActiveInHierarchy() || IsDestroying()) {
        // Like a routine stopped at once: an inactive object runs no routines.
        LogWarning("Routine not started: '" + mGameObject->Name() + "' is inactive");
        return {};
    }
    return GetWorld().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetWorld().GetScheduler().Stop(handle); }

void Component::StopAllRoutines() { GetWorld().GetScheduler().StopAll(*this); }

// A repeat interval of 0 stands for a single call.
void Component::Invoke(std::string_view method, float delaySeconds) { InvokeRepeating(method, delaySeconds, 0.0f); }

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // The name is resolved now rather than when the delay ends, so an unknown one is logged while
    // the caller is still on the stack.
    const MethodInfo* info = mType ? mType->FindMethod(method) : nullptr;
    if (info == nullptr) {
        LogError("Trying to invoke method " + (mType ? mType->Name() : std::string("?")) + "." + std::string(method) +
                 " which does not exist");
        return;
    }
    GetWorld().GetScheduler().Invoke(*this, *info, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) { GetWorld().GetScheduler().CancelInvoke(*this, method); }

void Component::CancelInvoke() { GetWorld().GetScheduler().CancelAllInvokes(*this); }

bool Component::IsInvoking(std::string_view method) const {
    return GetWorld().GetScheduler().IsInvoking(*this, method);
}

bool Component::IsInvoking() const { return GetWorld().GetScheduler().IsInvoking(*this); }

bool Component::CallMethod(std::string_view method, const MessageArg& arg) {
    const MethodInfo* info = mType ? mType->FindMethod(method) : nullptr;
    // Silent, unlike InvokeRepeating: SendMessage tries every component of an object, and many
    // will not have the method.
    if (info == nullptr) return false;
    info->Call(*this, arg);
    return true;
}

} // namespace engine
