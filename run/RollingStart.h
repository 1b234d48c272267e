#pragma once

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class Transform;
} // namespace engine
class SoundFadeOut;

// What the rolling props (balls, cylinders) share: they wake once the runner reaches startDistance
// before them, starting their rolling sound and drawing their speed, and their sound fades out
// whenever it plays outside a run or without a speed.
class RollingStart {
public:
    struct Settings {
        float velocityMin;
        float velocityMax;
        float startDistance;
    };

    // Per frame. spawned and velocity are the prop's own fields.
    static void Update(const engine::Transform& self, const Settings& settings, engine::AudioSource* sound, bool& spawned,
                       float& velocity, SoundFadeOut& fade, float frameSeconds);
    // The authored push in world axes; zero means straight back, (0, 0, -1).
    [[nodiscard]] static glm::vec3 WorldPush(const engine::Transform& self, const glm::vec3& localPush);
};
