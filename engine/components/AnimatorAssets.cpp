/*
 * Builds playable clips and controllers from animation records that Resources reads from JSON. The
 * DeclareFields functions tie JSON keys to record members, the Load functions fetch a record, and
 * the Build functions check it and copy it into its playable form. A controller is built in a
 * fixed order: parameters, clips and states, transitions, then the default state, because the
 * later parts find the earlier ones by name and store their indices. One bad entry costs only
 * itself, so a controller can load with fewer parts than its record lists.
 */
#include "engine/components/AnimatorAssets.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

#include <cmath>

namespace engine {

// The key "default" fills defaultValue, since default is a reserved word in C++ and cannot name a
// member.
void AnimatorParameterRecord::DeclareFields(FieldSet<AnimatorParameterRecord>& f) {
    f.Add("name", &AnimatorParameterRecord::name)
        .Add("type", &AnimatorParameterRecord::type)
        .Add("default", &AnimatorParameterRecord::defaultValue)
        .Add("defaultBool", &AnimatorParameterRecord::defaultBool);
}

void AnimatorConditionRecord::DeclareFields(FieldSet<AnimatorConditionRecord>& f) {
    f.Add("parameter", &AnimatorConditionRecord::parameter)
        .Add("mode", &AnimatorConditionRecord::mode)
        .Add("threshold", &AnimatorConditionRecord::threshold);
}

// exitTime is optional in the record, so a transition without the key stays distinct from one with
// an exit time of 0.
void AnimatorTransitionRecord::DeclareFields(FieldSet<AnimatorTransitionRecord>& f) {
    f.Add("from", &AnimatorTransitionRecord::from)
        .Add("to", &AnimatorTransitionRecord::to)
        .Add("conditions", &AnimatorTransitionRecord::conditions)
        .Add("exitTime", &AnimatorTransitionRecord::exitTime)
        .Add("duration", &AnimatorTransitionRecord::duration)
        .Add("offset", &AnimatorTransitionRecord::offset)
        .Add("canTransitionToSelf", &AnimatorTransitionRecord::canTransitionToSelf);
}

void AnimatorStateRecord::DeclareFields(FieldSet<AnimatorStateRecord>& f) {
    f.Add("name", &AnimatorStateRecord::name)
        .Add("clip", &AnimatorStateRecord::clip)
        .Add("speed", &AnimatorStateRecord::speed)
        .Add("onEnter", &AnimatorStateRecord::onEnter);
}

void AnimatorControllerRecord::DeclareFields(FieldSet<AnimatorControllerRecord>& f) {
    f.Add("parameters", &AnimatorControllerRecord::parameters)
        .Add("states", &AnimatorControllerRecord::states)
        .Add("transitions", &AnimatorControllerRecord::transitions)
        .Add("defaultState", &AnimatorControllerRecord::defaultState);
}

void AnimationTrackRecord::DeclareFields(FieldSet<AnimationTrackRecord>& f) {
    f.Add("path", &AnimationTrackRecord::path)
        .Add("property", &AnimationTrackRecord::property)
        .Add("interpolation", &AnimationTrackRecord::interpolation)
        .Add("keys", &AnimationTrackRecord::keys);
}

// "float" and "int" are C++ keywords, hence the Arg names. The three arguments are optional
// members, which lets BuildClip tell an absent argument from a zero or an empty one.
void AnimationEventRecord::DeclareFields(FieldSet<AnimationEventRecord>& f) {
    f.Add("time", &AnimationEventRecord::time)
        .Add("method", &AnimationEventRecord::method)
        .Add("float", &AnimationEventRecord::floatArg)
        .Add("int", &AnimationEventRecord::intArg)
        .Add("string", &AnimationEventRecord::stringArg);
}

void AnimationClipRecord::DeclareFields(FieldSet<AnimationClipRecord>& f) {
    f.Add("duration", &AnimationClipRecord::duration)
        .Add("loop", &AnimationClipRecord::loop)
        .Add("tracks", &AnimationClipRecord::tracks)
        .Add("events", &AnimationClipRecord::events);
}

namespace {

void Problem(std::string_view file, const std::string& text) {
    LogWarning("Animator: " + std::string(file) + ": " + text);
}

// Resource paths carry no extension; this adds it so that log messages name the file to open.
std::string JsonFile(std::string_view path) { return std::string(path) + ".json"; }

} // namespace

// The file text labels the log messages and also becomes the clip's name.
AnimationClip AnimatorAssets::BuildClip(const AnimationClipRecord& record, std::string_view file) {
    if (!std::isfinite(record.duration) || record.duration <= 0.0f) {
        Problem(file, "duration must be positive, not " + std::to_string(record.duration) + "; using 1");
    }
    // Key times are checked against this corrected value, not the record's: with a duration of -2
    // the clip lasts 1, so a key at 0.75 is kept and one at 1.5 is dropped.
    const float duration = std::isfinite(record.duration) && record.duration > 0.0f ? record.duration : 1.0f;
    AnimationClip clip(std::string(file), duration, record.loop);
    for (size_t t = 0; t < record.tracks.size(); ++t) {
        const AnimationTrackRecord& source = record.tracks[t];
        AnimationTrack track;
        track.Path = source.path;
        track.Property = source.property;
        track.Interpolation = source.interpolation;
        for (size_t k = 0; k < source.keys.size(); ++k) {
            const std::vector<float>& key = source.keys[k];
            // The size test comes first, so key[0] is not read from an empty key. Both ends of the
            // range are allowed: with a duration of 0.5, keys at 0 and 0.5 stay and one at 0.75
            // goes.
            if (key.size() != 4 || key[0] < 0.0f || key[0] > duration) {
                Problem(file, "tracks[" + std::to_string(t) + "].keys[" + std::to_string(k) +
                                  "] must be [time, x, y, z] with time in [0, duration]; skipped");
                continue;
            }
            track.Keys.push_back(AnimationKey{key[0], glm::vec3(key[1], key[2], key[3])});
        }
        // This also catches a track whose keys were all dropped above, so each track added to the
        // clip has at least one key.
        if (track.Keys.empty()) {
            Problem(file, "tracks[" + std::to_string(t) + "] has no keys; skipped");
            continue;
        }
        clip.AddTrack(std::move(track));
    }
    for (size_t e = 0; e < record.events.size(); ++e) {
        const AnimationEventRecord& source = record.events[e];
        if (source.method.empty()) {
            Problem(file, "events[" + std::to_string(e) + "] names no method; skipped");
            continue;
        }
        AnimationEvent event;
        event.Time = source.time;
        event.Method = source.method;
        // These tests ask whether an argument is present, not whether it is non-zero, so "float":
        // 0 still counts as a float argument. If "float" and "int" are both given, the int is
        // ignored; with none, ArgType keeps its default.
        if (source.floatArg) {
            event.ArgType = EventArgType::Float;
            event.FloatArg = *source.floatArg;
        } else if (source.intArg) {
            event.ArgType = EventArgType::Int;
            event.IntArg = *source.intArg;
        } else if (source.stringArg) {
            event.ArgType = EventArgType::String;
            event.StringArg = *source.stringArg;
        }
        clip.AddEvent(std::move(event));
    }
    // Finish comes after the last track and event have been added.
    clip.Finish();
    return clip;
}

std::optional<AnimationClip> AnimatorAssets::LoadClip(Resources& resources, std::string_view path) {
    const AnimationClipRecord* record = resources.Load<AnimationClipRecord>(path);
    if (record == nullptr) return std::nullopt;
    return BuildClip(*record, JsonFile(path));
}

// The clips callback returns nullptr for a missing clip. It is called only during the build and is
// not kept, so it may capture locals of the caller.
std::unique_ptr<AnimatorController> AnimatorAssets::BuildController(
    const AnimatorControllerRecord& record, std::string_view file,
    const std::function<const AnimationClipRecord*(std::string_view)>& clips) {
    auto controller = std::make_unique<AnimatorController>();
    for (const AnimatorParameterRecord& source : record.parameters) {
        AnimatorParameter parameter;
        parameter.Name = source.name;
        parameter.Type = source.type;
        parameter.DefaultFloat = source.defaultValue;
        // lround has no useful result for NaN or infinity, so those become 0 first. Halves round
        // away from zero: 2.5 gives 3, where a plain cast would give 2.
        parameter.DefaultInt = static_cast<int>(std::lround(std::isfinite(source.defaultValue) ? source.defaultValue : 0.0f));
        parameter.DefaultBool = source.defaultBool;
        // A negative index means the parameter was refused. The message reads the name from the
        // record because the local parameter has been moved from.
        if (controller->AddParameter(std::move(parameter)) < 0) {
            Problem(file, "parameter \"" + source.name + "\" is unnamed or named twice; skipped");
        }
    }

    // A position in this list must equal the clip's index in the controller, so a path is pushed
    // only right after its AddClip. States using clips A, B, A get the indices 0, 1, 0, and the
    // third loads nothing.
    std::vector<std::string> clipPaths; // clips used by several states are loaded once
    for (const AnimatorStateRecord& source : record.states) {
        AnimatorState state;
        state.Name = source.name;
        state.Speed = std::isfinite(source.speed) ? source.speed : 1.0f;
        state.EnterMessage = source.onEnter;
        if (!source.clip.empty()) {
            for (size_t i = 0; i < clipPaths.size(); ++i) {
                if (clipPaths[i] == source.clip) state.Clip = static_cast<int>(i);
            }
            // Still negative means that no earlier state brought this clip in. A missing clip is
            // not remembered, so each state naming it is reported.
            if (state.Clip < 0) {
                if (const AnimationClipRecord* clipRecord = clips(source.clip)) {
                    state.Clip = controller->AddClip(BuildClip(*clipRecord, JsonFile(source.clip)));
                    clipPaths.push_back(source.clip);
                } else {
                    Problem(file, "state \"" + source.name + "\" plays the missing clip " + source.clip +
                                      "; it holds the rest pose");
                }
            }
        }
        if (controller->AddState(std::move(state)) < 0) {
            Problem(file, "state \"" + source.name + "\" is unnamed or named twice; skipped");
        }
    }
    // Tested after the loop, so a record whose states were all refused counts as empty too. Past
    // this point state 0 exists, which the default state fallback relies on.
    if (controller->States().empty()) {
        Problem(file, "has no states");
        return nullptr;
    }

    for (size_t t = 0; t < record.transitions.size(); ++t) {
        const AnimatorTransitionRecord& source = record.transitions[t];
        AnimatorTransition transition;
        // "*" is compared before any lookup, so it means any state even if a state bears that
        // name.
        transition.From = source.from == AnimatorTransitionRecord::kAnyState ? AnimatorTransition::kAnyState
                                                                              : controller->FindState(source.from);
        transition.To = controller->FindState(source.to);
        transition.ExitTime = source.exitTime;
        transition.Duration = std::isfinite(source.duration) ? source.duration : 0.0f;
        transition.Offset = std::isfinite(source.offset) ? source.offset : 0.0f;
        transition.CanTransitionToSelf = source.canTransitionToSelf;
        const std::string where = "transitions[" + std::to_string(t) + "] (" + source.from + " -> " + source.to + ")";
        // A negative From is an error only when the record named a real state; the text is tested
        // as well, so kAnyState is let through even if its value is negative.
        if ((transition.From < 0 && source.from != AnimatorTransitionRecord::kAnyState) || transition.To < 0) {
            Problem(file, where + " names a missing state; skipped");
            continue;
        }
        bool valid = true;
        for (const AnimatorConditionRecord& condition : source.conditions) {
            const int parameter = controller->FindParameter(condition.parameter);
            if (parameter < 0) {
                Problem(file, where + " tests the missing parameter \"" + condition.parameter + "\"; skipped");
                // One unknown parameter drops the whole transition, because without that condition
                // it would follow a different rule from the one written.
                valid = false;
                break;
            }
            transition.Conditions.push_back(AnimatorCondition{parameter, condition.mode, condition.threshold});
        }
        if (valid && !controller->AddTransition(std::move(transition))) {
            Problem(file, where + " is not valid; skipped");
        }
    }

    if (!record.defaultState.empty()) {
        const int state = controller->FindState(record.defaultState);
        // An unknown name falls back to index 0, while an empty name skips this block and leaves
        // the controller's own default in place.
        if (state < 0) Problem(file, "the default state \"" + record.defaultState + "\" is missing; using the first");
        controller->SetDefaultState(state < 0 ? 0 : state);
    }
    controller->Finish();
    return controller;
}

std::unique_ptr<AnimatorController> AnimatorAssets::LoadController(Resources& resources, std::string_view path) {
    const AnimatorControllerRecord* record = resources.Load<AnimatorControllerRecord>(path);
    if (record == nullptr) return nullptr;
    // Capturing resources by reference is sound because BuildController finishes with the callback
    // before it returns.
    return BuildController(*record, JsonFile(path), [&resources](std::string_view clip) {
        return resources.Load<AnimationClipRecord>(clip);
    });
}

} // namespace engine

namespace engine {

std::unique_ptr<AnimatorController> AnimatorAssets::LoadSingleClip(Resources& resources, std::string_view clipPath) {
    std::optional<AnimationClip> clip = LoadClip(resources, clipPath);
    if (!clip) return nullptr;
    auto controller = std::make_unique<AnimatorController>();
    const int index = controller->AddClip(std::move(*clip));
    // The clip is added first because the state needs its index. No speed, enter message or
    // default state is set, so those keep their defaults.
    controller->AddState(AnimatorState{Resources::AssetName(clipPath), index});
    controller->Finish();
    return controller;
}

} // namespace engine
