/*
 * Moves an object's bones as an animator controller directs. Awake or SetController supplies the
 * controller, and Bind builds a playback for it and finds its bones below this object. LateUpdate
 * then runs Evaluate, which advances the playback, writes the pose, turns the look-at bone on top
 * of it and last tells message handlers and listeners which states were entered and which events
 * fired. Handlers may swap the controller in the middle of this, so Bind counts up a generation
 * that Dispatch checks, and the replaced playback and controller are kept until the dispatch is
 * over.
 */
#include "engine/components/Animator.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/components/AnimatorAssets.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kNoState;

// An empty path means the animator's own object.
Transform* FindBone(Transform& root, std::string_view path) {
    if (path.empty()) return &root;
    return root.Find(path);
}

} // namespace

void Animator::DeclareFields(FieldSet<Animator>& fields) {
    fields.Add("controller", &Animator::mControllerPath)
        .Add("clip", &Animator::mClipPath)
        .Add("speed", &Animator::mSpeed)
        .Add("lookAtBone", &Animator::mLookAtBonePath)
        .Add("lookAtWeight", &Animator::mLookAtWeight)
        .Add("lookAtMaxAngle", &Animator::mLookAtMaxAngle);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// DeclareFields exposes the members themselves rather than the setters, so the values are brought
// into range here.
void Animator::Awake() {
    if (!std::isfinite(mSpeed)) mSpeed = 1.0f;
    SetLookAtWeight(mLookAtWeight);
    if (!std::isfinite(mLookAtMaxAngle)) mLookAtMaxAngle = 180.0f;
    if (mPlayback) return; // a controller was set before the object first became active
    Resources* resources = GetWorld().Service<Resources>();
    // A controller path wins over a clip path; if the controller fails to load, the clip is not
    // tried instead.
    if (!mController && !mControllerPath.empty()) {
        if (resources != nullptr) mController = AnimatorAssets::LoadController(*resources, mControllerPath);
        if (!mController) LogWarning("Animator: " + GetGameObject().Name() + " has no controller " + mControllerPath);
    } else if (!mController && !mClipPath.empty()) {
        if (resources != nullptr) mController = AnimatorAssets::LoadSingleClip(*resources, mClipPath);
        if (!mController) LogWarning("Animator: " + GetGameObject().Name() + " has no clip " + mClipPath);
    }
    Bind();
}

bool Animator::SetController(std::string_view path) {
    mControllerPath = std::string(path);
    Resources* resources = GetWorld().Service<Resources>();
    std::unique_ptr<AnimatorController> controller =
        resources != nullptr ? AnimatorAssets::LoadController(*resources, path) : nullptr;
    if (!controller) {
        LogWarning("Animator: " + GetGameObject().Name() + " has no controller " + mControllerPath);
        return false;
    }
    SetController(std::move(controller));
    return true;
}

void Animator::SetController(std::unique_ptr<AnimatorController> controller) {
    // Dispatch still holds references into the playback and controller it started with. Only the
    // first of each is kept: if a handler swaps twice, Dispatch never walked the one in between,
    // and it can go at once.
    if (mInDispatch) {
        if (!mRetiredPlayback) mRetiredPlayback = std::move(mPlayback);
        if (!mRetiredController) mRetiredController = std::move(mController);
    }
    // The playback was built from the controller, so it goes first.
    mPlayback.reset();
    mController = std::move(controller);
    Bind();
}

void Animator::Bind() {
    ++mBindGeneration;
    if (mInDispatch && !mRetiredPlayback) mRetiredPlayback = std::move(mPlayback);
    mPlayback.reset();
    mBones.clear();
    mEventArgs.clear();
    if (!mController) return;
    mPlayback = std::make_unique<AnimatorPlayback>(*mController);
    Transform& root = GetTransform();
    const std::vector<std::string>& paths = mController->BonePaths();
    mBones.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        Transform* bone = FindBone(root, paths[i]);
        if (bone == nullptr) {
            LogWarning("Animator: " + GetGameObject().Name() + " has no bone " + paths[i]);
            // An empty entry keeps mBones in step with the controller's paths and the pose, which
            // share one index.
            mBones.emplace_back();
            continue;
        }
        mBones.emplace_back(&bone->GetGameObject());
        // The rest pose is whatever local transform the bone has now, so a Rebind takes over the
        // pose of that moment.
        mPlayback->SetRestPose(static_cast<int>(i),
                               BonePose{bone->LocalPosition(), bone->LocalRotation(), bone->LocalScale()});
    }
    // One argument per event over all clips, made once here so that Dispatch can pick it by the
    // event's index; an event without an argument keeps the default one.
    mEventArgs.resize(static_cast<size_t>(mController->EventCount()));
    for (const AnimationClip& clip : mController->Clips()) {
        for (const AnimationEvent& event : clip.Events()) {
            MessageArg& arg = mEventArgs[static_cast<size_t>(event.Index)];
            switch (event.ArgType) {
            case EventArgType::Float: arg = event.FloatArg; break;
            case EventArgType::Int: arg = event.IntArg; break;
            case EventArgType::String: arg = event.StringArg; break;
            case EventArgType::None: break;
            }
        }
    }
    SetLookAtBone(mLookAtBonePath);
}

void Animator::Rebind() {
    if (mController) Bind();
}

void Animator::LateUpdate() { Evaluate(GetTime().deltaTime()); }

void Animator::Evaluate(float deltaSeconds) {
    if (!mPlayback) return;
    // Speed scales time: 0.02 s at speed 0.5 advances the playback by 0.01 s.
    mPlayback->Update(deltaSeconds * mSpeed);
    // Look-at follows the pose because ApplyPose would overwrite its rotation. Dispatch is last,
    // so handlers see the finished bones and may replace the playback, which this update does not
    // touch afterwards.
    ApplyPose();
    ApplyLookAt();
    mInDispatch = true;
    Dispatch();
    mInDispatch = false;
    mRetiredPlayback.reset();
    mRetiredController.reset();
}

void Animator::ApplyPose() {
    const std::vector<BonePose>& pose = mPlayback->Pose();
    const std::vector<uint8_t>& channels = mPlayback->PoseChannels();
    for (size_t i = 0; i < mBones.size(); ++i) {
        // Each bone has a bit mask of animated channels. The others are not written, so values set
        // by other code stay.
        if (channels[i] == 0) continue;
        GameObject* bone = mBones[i].Get();
        if (bone == nullptr) continue;
        Transform& transform = bone->GetTransform();
        if (channels[i] & kChannelPosition) transform.SetLocalPosition(pose[i].Position);
        if (channels[i] & kChannelRotation) transform.SetLocalRotation(pose[i].Rotation);
        if (channels[i] & kChannelScale) transform.SetLocalScale(pose[i].Scale);
    }
}

void Animator::ApplyLookAt() {
    GameObject* bone = mLookAtBone.Get();
    // When the weight drops to 0 after look-at was applied, the method gets one more pass to put
    // back the rest rotation, and from then on this test ends it.
    if (bone == nullptr || (mLookAtWeight <= 0.0f && !mLookAtApplied)) return;
    Transform& transform = bone->GetTransform();
    const std::vector<uint8_t>& channels = mPlayback->PoseChannels();
    const bool animated = mLookAtBoneIndex >= 0 && (channels[static_cast<size_t>(mLookAtBoneIndex)] & kChannelRotation);
    // Solve starts from the current rotation. When the pose has not just written one, the last
    // result would still be there and the turn would build on itself, so the rest rotation is
    // restored first.
    if (!animated) transform.SetLocalRotation(mLookAtRestRotation);
    mLookAtApplied = mLookAtWeight > 0.0f;
    if (!mLookAtApplied) return;
    LookAtSolver::Settings settings;
    settings.Weight = mLookAtWeight;
    settings.MaxDegrees = mLookAtMaxAngle;
    transform.SetRotation(LookAtSolver::Solve(transform.Rotation(), transform.Position(), mLookAtPosition, settings));
}

void Animator::Dispatch() {
    // Handlers may play states or set parameters: the playback then queues for its next update,
    // so these lists stay as they are while we walk them.
    // A handler that swaps the controller ends the dispatch: the lists belong to the old playback.
    const uint32_t generation = mBindGeneration;
    const std::vector<int>& entered = mPlayback->EnteredStates();
    for (size_t i = 0; generation == mBindGeneration && i < entered.size(); ++i) {
        const AnimatorState& state = mController->States()[static_cast<size_t>(entered[i])];
        // This handler may already swap the controller, and the listeners below are then skipped.
        // The state stays readable because Evaluate frees the old controller only after the
        // dispatch.
        if (!state.EnterMessage.empty()) GetGameObject().SendMessage(state.EnterMessage);
        // While this is set, new listeners wait in mAddedWhileDispatching, since growing
        // mListeners would invalidate the loop over it.
        mDispatching = true;
        for (Listener& listener : mListeners) {
            if (generation != mBindGeneration || listener.Removed) continue;
            if (!listener.State.empty() && listener.State != state.Name) continue;
            listener.Callback(*this, state.Name);
        }
        mDispatching = false;
        // Joined after each state: if A and B were entered in one update, a listener added while A
        // is announced misses A but can hear B.
        for (Listener& added : mAddedWhileDispatching) mListeners.push_back(std::move(added));
        mAddedWhileDispatching.clear();
    }
    if (generation != mBindGeneration) return;
    const std::vector<const AnimationEvent*>& fired = mPlayback->FiredEvents();
    for (size_t i = 0; generation == mBindGeneration && i < fired.size(); ++i) {
        GetGameObject().SendMessage(fired[i]->Method, mEventArgs[static_cast<size_t>(fired[i]->Index)]);
    }
}

void Animator::ReportMissingParameter(std::string_view name) const {
    // Each name is logged once, so a lookup made every frame does not flood the log; asking for
    // the same name with another type stays quiet too.
    if (std::find(mReportedNames.begin(), mReportedNames.end(), name) != mReportedNames.end()) return;
    mReportedNames.emplace_back(name);
    LogWarning("Animator: " + GetGameObject().Name() + " has no parameter " + std::string(name) + " of that type");
}

// Without a playback this also gives -1, but logs nothing, as there is nothing to check the name
// against.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!mPlayback) return -1;
    const int index = mPlayback->Find(name, type);
    if (index < 0) ReportMissingParameter(name);
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int p = Parameter(name, AnimatorParameterType::Float); p >= 0) (void)mPlayback->SetFloat(p, value);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int p = Parameter(name, AnimatorParameterType::Int); p >= 0) (void)mPlayback->SetInteger(p, value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int p = Parameter(name, AnimatorParameterType::Bool); p >= 0) (void)mPlayback->SetBool(p, value);
}

void Animator::SetTrigger(std::string_view name) {
    if (const int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) (void)mPlayback->SetTrigger(p);
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) (void)mPlayback->ResetTrigger(p);
}

float Animator::GetFloat(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Float);
    return p >= 0 ? mPlayback->GetFloat(p) : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Int);
    return p >= 0 ? mPlayback->GetInteger(p) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    if (!mPlayback) return false;
    // Calls Find directly, because Parameter would report a trigger as missing before the second
    // lookup.
    int p = mPlayback->Find(name, AnimatorParameterType::Bool);
    if (p < 0) p = mPlayback->Find(name, AnimatorParameterType::Trigger);
    if (p < 0) ReportMissingParameter(name);
    return p >= 0 && mPlayback->GetBool(p);
}

// Ignores the parameter's type and logs nothing, so callers can use it to ask first.
bool Animator::HasParameter(std::string_view name) const {
    return mController != nullptr && mController->FindParameter(name) >= 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!mPlayback) return false;
    if (!mPlayback->Play(state, normalizedTime)) {
        LogWarning("Animator: " + GetGameObject().Name() + " has no state " + std::string(state));
        return false;
    }
    return true;
}

bool Animator::CrossFade(std::string_view state, float durationSeconds, float normalizedTime) {
    if (!mPlayback) return false;
    if (!mPlayback->CrossFade(mController->FindState(state), durationSeconds, normalizedTime)) {
        LogWarning("Animator: " + GetGameObject().Name() + " has no state " + std::string(state));
        return false;
    }
    return true;
}

const std::string& Animator::CurrentStateName() const {
    return mPlayback ? mPlayback->CurrentStateName() : kNoState;
}

float Animator::NormalizedTime() const { return mPlayback ? mPlayback->NormalizedTime() : 0.0f; }

bool Animator::IsInTransition() const { return mPlayback && mPlayback->IsInTransition(); }

// Zero and negative speeds are kept; only non-finite ones are replaced.
void Animator::SetSpeed(float speed) { mSpeed = std::isfinite(speed) ? speed : 1.0f; }

int Animator::AddStateEnterListener(std::string_view state, StateEnterCallback callback) {
    if (!callback) return 0;
    const int id = mNextListenerId++;
    if (mDispatching) {
        mAddedWhileDispatching.push_back(Listener{id, std::string(state), std::move(callback)});
        return id;
    }
    // No loop over the listeners is running here, so entries marked by RemoveStateEnterListener
    // can be erased.
    std::erase_if(mListeners, [](const Listener& listener) { return listener.Removed; });
    mListeners.push_back(Listener{id, std::string(state), std::move(callback)});
    return id;
}

void Animator::RemoveStateEnterListener(int id) {
    // Marked, not erased: it may be running right now; AddStateEnterListener sweeps later.
    for (Listener& listener : mListeners) {
        if (listener.Id == id) listener.Removed = true;
    }
    std::erase_if(mAddedWhileDispatching, [id](const Listener& listener) { return listener.Id == id; });
}

void Animator::SetLookAtBone(std::string_view path) {
    // Undone before the rotation is read below, so choosing the same bone again records its rest
    // rotation and not the turned one.
    if (GameObject* previous = mLookAtBone.Get(); previous != nullptr && mLookAtApplied) {
        previous->GetTransform().SetLocalRotation(mLookAtRestRotation);
    }
    // Bind passes mLookAtBonePath itself, so path may view the very string being assigned: the
    // copy is made first, and path is not used after this line.
    mLookAtBonePath = std::string(path);
    mLookAtBone.Reset();
    mLookAtBoneIndex = -1;
    mLookAtApplied = false;
    if (mLookAtBonePath.empty()) return;
    Transform* bone = FindBone(GetTransform(), mLookAtBonePath);
    if (bone == nullptr) {
        LogWarning("Animator: " + GetGameObject().Name() + " has no look-at bone " + mLookAtBonePath);
        return;
    }
    mLookAtBone.Reset(&bone->GetGameObject());
    mLookAtRestRotation = bone->LocalRotation();
    // The index stays -1 when the controller does not list the bone, and ApplyLookAt then treats
    // it as not animated.
    if (mController) {
        const std::vector<std::string>& paths = mController->BonePaths();
        for (size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == mLookAtBonePath) mLookAtBoneIndex = static_cast<int>(i);
        }
    }
}

void Animator::SetLookAtWeight(float weight) { mLookAtWeight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f; }

Transform* Animator::Bone(std::string_view path) const {
    if (!mController) return nullptr;
    const std::vector<std::string>& paths = mController->BonePaths();
    // Finds only bones the controller lists, by their exact path; one that Bind could not find
    // gives null.
    for (size_t i = 0; i < paths.size() && i < mBones.size(); ++i) {
        if (paths[i] == path) {
            GameObject* bone = mBones[i].Get();
            return bone != nullptr ? &bone->GetTransform() : nullptr;
        }
    }
    return nullptr;
}

} // namespace engine
