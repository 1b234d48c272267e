#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr EnumEntry<AnimatorParameterType> kEntries[] = {{"Float", AnimatorParameterType::Float},
                                                                    {"Int", AnimatorParameterType::Int},
                                                                    {"Bool", AnimatorParameterType::Bool},
                                                                    {"Trigger", AnimatorParameterType::Trigger}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr EnumEntry<AnimatorConditionMode> kEntries[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
};
template <>
struct EnumNames<TrackProperty> {
    static constexpr EnumEntry<TrackProperty> kEntries[] = {
        {"Position", TrackProperty::Position}, {"Rotation", TrackProperty::Rotation}, {"Scale", TrackProperty::Scale}};
};
template <>
struct EnumNames<KeyInterpolation> {
    static constexpr EnumEntry<KeyInterpolation> kEntries[] = {{"Linear", KeyInterpolation::Linear},
                                                               {"Hermite", KeyInterpolation::Hermite},
                                                               {"Constant", KeyInterpolation::Constant}};
};

// The authored form of animation content, as JSON records under assets/Animations/. A controller:
//   {"$type": "AnimatorController", "defaultState": "Run",
//    "parameters": [{"name": "Jump", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1}],
//    "states": [{"name": "Run", "clip": "Animations/Runner/Run", "speed": 1, "onEnter": "OnRun"}],
//    "transitions": [{"from": "Run", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}],
//                     "duration": 0.1, "exitTime": 0.8, "offset": 0, "canTransitionToSelf": false}]}
// ("from": "*" is any state). A clip:
//   {"$type": "AnimationClip", "duration": 0.6, "loop": true,
//    "tracks": [{"path": "Body/LegL", "property": "Rotation", "interpolation": "Hermite",
//                "keys": [[0, 30, 0, 0], [0.3, -30, 0, 0], [0.6, 30, 0, 0]]}],
//    "events": [{"time": 0.15, "method": "PlayRun"}, {"time": 0.45, "method": "Step", "int": 2}]}
// Keys are [time, x, y, z]; rotations are Euler degrees. An event takes at most one argument:
// "float", "int" or "string" (the first present, in that order).
struct AnimatorParameterRecord {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // floats and ints
    bool defaultBool = false;
    static void DeclareFields(FieldSet<AnimatorParameterRecord>& f);
};

struct AnimatorConditionRecord {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    static void DeclareFields(FieldSet<AnimatorConditionRecord>& f);
};

struct AnimatorTransitionRecord {
    static constexpr const char* kAnyState = "*";
    std::string from;
    std::string to;
    std::vector<AnimatorConditionRecord> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
    static void DeclareFields(FieldSet<AnimatorTransitionRecord>& f);
};

struct AnimatorStateRecord {
    std::string name;
    std::string clip; // resource path of an AnimationClip record; empty holds the rest pose
    float speed = 1.0f;
    std::string onEnter;
    static void DeclareFields(FieldSet<AnimatorStateRecord>& f);
};

struct AnimatorControllerRecord {
    static constexpr const char* kTypeName = "AnimatorController";
    std::vector<AnimatorParameterRecord> parameters;
    std::vector<AnimatorStateRecord> states;
    std::vector<AnimatorTransitionRecord> transitions;
    std::string defaultState; // empty: the first state
    static void DeclareFields(FieldSet<AnimatorControllerRecord>& f);
};

struct AnimationTrackRecord {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<std::vector<float>> keys;
    static void DeclareFields(FieldSet<AnimationTrackRecord>& f);
};

struct AnimationEventRecord {
    float time = 0.0f;
    std::string method;
    std::optional<float> floatArg;
    std::optional<int> intArg;
    std::optional<std::string> stringArg;
    static void DeclareFields(FieldSet<AnimationEventRecord>& f);
};

struct AnimationClipRecord {
    static constexpr const char* kTypeName = "AnimationClip";
    float duration = 1.0f;
    bool loop = false;
    std::vector<AnimationTrackRecord> tracks;
    std::vector<AnimationEventRecord> events;
    static void DeclareFields(FieldSet<AnimationClipRecord>& f);
};

// Turns animation records into the playable forms of engine/anim. The records are cached by
// Resources; what comes out is a private copy for one animator, so it survives a cache reset.
// Problems are logged as "Animator: <file>: ..." and the faulty part is left out.
class AnimatorAssets {
public:
    // nullptr when the controller record is missing or broken, or has no valid state.
    [[nodiscard]] static std::unique_ptr<AnimatorController> LoadController(Resources& resources,
                                                                            std::string_view path);
    // One state, named after the clip's file ("Animations/Props/Swing" -> "Swing"), playing the clip:
    // for objects that just loop a move of their own. nullptr when the clip is missing or broken.
    [[nodiscard]] static std::unique_ptr<AnimatorController> LoadSingleClip(Resources& resources,
                                                                            std::string_view clipPath);
    // Nothing when the clip record is missing or broken.
    [[nodiscard]] static std::optional<AnimationClip> LoadClip(Resources& resources, std::string_view path);
    // The same from records already in memory (tests and tools). clips names the clip records by path.
    [[nodiscard]] static std::unique_ptr<AnimatorController> BuildController(
        const AnimatorControllerRecord& record, std::string_view file,
        const std::function<const AnimationClipRecord*(std::string_view)>& clips);
    [[nodiscard]] static AnimationClip BuildClip(const AnimationClipRecord& record, std::string_view file);
};

} // namespace engine
