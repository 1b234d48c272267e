#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Authoring record of a trail: times in seconds, widths in metres.
struct TrailSettings {
    float Lifetime = 1.0f;
    // A new point is laid once the head is this far from the newest point.
    float MinVertexDistance = 0.1f;
    float StartWidth = 1.0f; // at the head
    float EndWidth = 0.0f;   // at a point about to expire
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Capacity, read once; when full the oldest point is dropped.
    int MaxPoints = 256;
};

struct TrailPoint {
    glm::vec3 Position{0.0f};
    // Trail clock time at which the point was laid.
    float Time = 0.0f;
};

// Runtime of one trail, owned by its component: points laid behind a moving head, each living
// Lifetime seconds. Width and colour run from Start at age 0 to End at age Lifetime.
class TrailState {
public:
    explicit TrailState(TrailSettings settings = {});

    // Not emitting: no new points and no live head; laid points still age out.
    void SetEmitting(bool isEmitting) { mIsEmitting = isEmitting; }
    bool IsEmitting() const { return mIsEmitting; }

    // Advances the clock by dt, drops points older than Lifetime, then follows the head.
    void Update(float dt, const glm::vec3& headPosition);
    void Clear();

    // Oldest first.
    std::span<const TrailPoint> Points() const { return mPoints; }
    float Age(const TrailPoint& point) const { return mTime - point.Time; }
    // The head closes the ribbon while emitting.
    bool HasHead() const { return mIsEmitting && mHasHead; }
    const glm::vec3& Head() const { return mHead; }

    TrailSettings& Settings() { return mSettings; }
    const TrailSettings& Settings() const { return mSettings; }

private:
    TrailSettings mSettings;
    std::vector<TrailPoint> mPoints;
    glm::vec3 mHead{0.0f};
    float mTime = 0.0f;
    size_t mCapacity = 0;
    bool mHasHead = false;
    bool mIsEmitting = true;
};

} // namespace engine
