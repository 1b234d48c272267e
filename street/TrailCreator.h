#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Random;
class Transform;
} // namespace engine

// Lays a coin trail: a sine-shaped line of coins along the street, every 3 m, grouped under a new
// object that counts as one coin group. Used by the rooms of the power-up and the bonus stretch.
class TrailCreator {
public:
    static constexpr float kSpacing = 3.0f;
    static constexpr float kEndMargin = 10.0f;
    static constexpr float kAmplitude = 7.0f;
    static constexpr float kHeight = 1.5f;
    static constexpr float kStepMin = 0.15f;
    static constexpr float kStepMax = 0.25f;
    static constexpr float kStartAngleMax = 20.0f;
    static constexpr const char* kTrailName = "CoinTrail";

    // Makes the coin at a world position under the trail's object; its result is inactive (nullptr
    // when it could not be made).
    using CreateCoinGroupFunc = std::function<engine::GameObject*(const glm::vec3& position, engine::Transform& parent)>;

    // Coins from startZ while z < endZ - 10, under a new object below parent; the draws (step,
    // start angle, direction) come from the engine's own generator. Appends the coins made to out.
    static void CreateCoinTrail(float startZ, float endZ, engine::Transform& parent, const CreateCoinGroupFunc& factory,
                                engine::Random& random, std::vector<engine::GameObject*>& out);
};
