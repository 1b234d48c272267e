#pragma once

#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/MessageArg.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;
class GameObject;

// Plays an animator controller (assets/Animations/...) on its object: parameters by name, states
// by name, blends, state-enter hooks, animation events and a head look-at. Bones are descendants
// found by the clips' paths when the animator wakes (or on Rebind); their local pose at that
// moment is their rest pose.
//
// Each frame, in LateUpdate, it advances by the game's frame time times Speed(), takes at most one
// transition, writes the channels the running states animate, turns the look-at bone, then calls
// the hooks of entered states and the events passed: a state's "onEnter" method and each event's
// method are called by name on the components of this object (GetGameObject().SendMessage). A
// disabled animator holds its pose and time. Scene fields: "controller" (resource path), "clip" (a
// clip's resource path, played as the only state when there is no controller: props that loop a
// move by themselves), "speed" (1), "lookAtBone" (path below this object, empty for none),
// "lookAtWeight" (0), "lookAtMaxAngle" (180 degrees). Nothing is allocated per frame once awake.
class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    using StateEnterCallback = std::function<void(Animator&, const std::string& state)>;

    static void DeclareFields(FieldSet<Animator>& fields);

    Animator();
    ~Animator() override;

    void Awake() override;
    void LateUpdate() override;

    // Loads the controller at path (logged when missing: the animator then does nothing) and
    // binds it; false when it did not load.
    [[nodiscard]] bool SetController(std::string_view path);
    // A controller built in code; the animator keeps it.
    void SetController(std::unique_ptr<AnimatorController> controller);
    [[nodiscard]] bool HasController() const { return mPlayback != nullptr; }
    [[nodiscard]] const std::string& ControllerPath() const { return mControllerPath; }
    // Finds the bones again and takes their current local poses as the rest pose.
    void Rebind();

    // Parameters. An unknown name, or one of another type, is logged once per name and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;

    // Jumps to a state (no blend) at a normalised time; false (logged) for an unknown state.
    [[nodiscard]] bool Play(std::string_view state, float normalizedTime = 0.0f);
    // Blends into a state over durationSeconds.
    [[nodiscard]] bool CrossFade(std::string_view state, float durationSeconds, float normalizedTime = 0.0f);
    // Empty without a controller.
    [[nodiscard]] const std::string& CurrentStateName() const;
    [[nodiscard]] bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    [[nodiscard]] float NormalizedTime() const;
    [[nodiscard]] bool IsInTransition() const;

    // Playback speed: a factor on the frame time (0 pauses, 2 plays twice as fast).
    [[nodiscard]] float Speed() const { return mSpeed; }
    void SetSpeed(float speed);

    // Called after each entry into the named state ("" for every state), after the state's
    // by-name hook. Returns an id for RemoveStateEnterListener. Listeners may change the animator.
    int AddStateEnterListener(std::string_view state, StateEnterCallback callback);
    void RemoveStateEnterListener(int id);

    // Head look-at: the bone turns towards the position by the weight (0 switches it off and puts
    // an unanimated bone back to its rotation from when it was chosen).
    void SetLookAtBone(std::string_view path);
    void SetLookAtWeight(float weight);
    [[nodiscard]] float LookAtWeight() const { return mLookAtWeight; }
    void SetLookAtPosition(const glm::vec3& worldPosition) { mLookAtPosition = worldPosition; }
    [[nodiscard]] glm::vec3 LookAtPosition() const { return mLookAtPosition; }

    // Advances by deltaSeconds (times Speed()) now, as LateUpdate does: for tools and tests.
    void Evaluate(float deltaSeconds);

    [[nodiscard]] const AnimatorPlayback* Playback() const { return mPlayback.get(); }
    // The bound transform of a controller bone path, or nullptr (missing bone, or no such path).
    [[nodiscard]] Transform* Bone(std::string_view path) const;

private:
    struct Listener {
        int Id = 0;
        std::string State; // empty for every state
        StateEnterCallback Callback;
        bool Removed = false;
    };

    void Bind();
    void ApplyPose();
    void ApplyLookAt();
    void Dispatch();
    void ReportMissingParameter(std::string_view name) const;
    int Parameter(std::string_view name, AnimatorParameterType type) const;

    std::string mControllerPath;
    std::string mClipPath;
    float mSpeed = 1.0f;
    std::string mLookAtBonePath;
    float mLookAtWeight = 0.0f;
    float mLookAtMaxAngle = 180.0f;

    std::unique_ptr<AnimatorController> mController;
    std::unique_ptr<AnimatorPlayback> mPlayback;
    std::vector<Ref<GameObject>> mBones; // per controller bone; empty when missing
    std::vector<MessageArg> mEventArgs; // per event index, built once so dispatch never allocates
    Ref<GameObject> mLookAtBone;
    // The look-at starts each frame from the bone's animated rotation, or from this rest rotation
    // when no running state animates it, so a weight below 1 does not pile up frame after frame.
    glm::quat mLookAtRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int mLookAtBoneIndex = -1; // among the controller's bones, or -1
    bool mLookAtApplied = false;
    glm::vec3 mLookAtPosition{0.0f};
    std::vector<Listener> mListeners;
    // Listeners added while listeners run join after the dispatch, so none moves while it runs.
    std::vector<Listener> mAddedWhileDispatching;
    bool mDispatching = false;
    // A hook that swaps the controller while the animator dispatches: the old controller and
    // playback live on until the dispatch ends, since the state names handed out point into them.
    bool mInDispatch = false;
    std::unique_ptr<AnimatorController> mRetiredController;
    std::unique_ptr<AnimatorPlayback> mRetiredPlayback;
    uint32_t mBindGeneration = 0; // moves on with every Bind, so a dispatch notices a new controller
    int mNextListenerId = 1;
    mutable std::vector<std::string> mReportedNames; // each missing parameter is logged once
};

} // namespace engine
