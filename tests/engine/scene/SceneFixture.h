#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::test {

// The headless loop's frame: one fixed step per frame at time scale 1.
inline constexpr double kFrameSeconds = 0.0166667;

// What the recording components and the tests write, in call order. Reached through the world's
// services so that a component can record from its first hook: Awake runs inside AddComponent,
// before the test could hand the component anything.
struct HookLog {
    std::vector<std::string> Lines;
    // FixedUpdate, Update and LateUpdate fill long runs; tests about other things turn them off.
    bool RecordFrameHooks = true;

    void Add(std::string line) { Lines.push_back(std::move(line)); }
};

// Records "<label>.<Hook>" for every life-cycle hook; the label is its object's name. A test can
// hang an action on Start, Update or LateUpdate to change the world in the middle of a phase.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (DuringStart) DuringStart();
    }
    void FixedUpdate() override { NoteFrame("FixedUpdate"); }
    void Update() override {
        NoteFrame("Update");
        if (DuringUpdate) DuringUpdate();
    }
    void LateUpdate() override { NoteFrame("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> DuringStart;
    std::function<void()> DuringUpdate;

protected:
    virtual std::string Label() const { return Name(); }
    void Note(std::string_view hook) {
        if (HookLog* log = GetWorld().Service<HookLog>()) log->Add(Label() + "." + std::string(hook));
    }
    void NoteFrame(std::string_view hook) {
        HookLog* log = GetWorld().Service<HookLog>();
        if (log != nullptr && log->RecordFrameHooks) log->Add(Label() + "." + std::string(hook));
    }
};

// A second recording type, so that two recorders on one object can be told apart.
class SecondRecorder : public Recorder {
protected:
    std::string Label() const override { return Name() + "#2"; }
};

// A component with no hooks of its own: owner of routines started by the tests.
class Host : public Component {};

// A headless world on the game's clock, with the hook log installed as a service.
// Public, so routines written as free functions in the tests can use it.
class SceneTest : public ::testing::Test {
public:
    SceneTest() { mWorld.SetService<HookLog>(&mLog); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) mWorld.Frame(kFrameSeconds);
    }
    GameObject& Create(std::string name, GameObject* parent = nullptr, bool active = true) {
        return mWorld.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr, active);
    }
    template <class T = Recorder>
    T& Add(GameObject& object) {
        return *object.AddComponent<T>();
    }
    // Phase hooks that write the phase's name into the log.
    void RecordPhases() {
        for (auto [phase, name] : {std::pair{FramePhase::BeforeStarts, "BeforeStarts"},
                                   std::pair{FramePhase::PhysicsStep, "PhysicsStep"},
                                   std::pair{FramePhase::AfterLateUpdate, "AfterLateUpdate"},
                                   std::pair{FramePhase::Render, "Render"},
                                   std::pair{FramePhase::EndOfFrame, "EndOfFrame"}}) {
            mWorld.AddPhaseHook(phase, [this, text = std::string(name)] { mLog.Add(text); });
        }
    }
    void Note(std::string line) { mLog.Add(std::move(line)); }
    // The log so far, emptied.
    std::vector<std::string> Take() { return std::exchange(mLog.Lines, {}); }

    TypeRegistry mTypes;
    Time mTime;
    HookLog mLog;
    World mWorld{mTypes, mTime};
};

using Lines = std::vector<std::string>;

// "<prefix><number>", built by appending: GCC 12 at -O3 warns falsely about "x" + std::to_string(n).
inline std::string Numbered(std::string prefix, int64_t number) {
    prefix += std::to_string(number);
    return prefix;
}

} // namespace engine::test
