#include "engine/fx/TrailState.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

TrailState::TrailState(TrailSettings settings) : mSettings(settings) {
    mCapacity = static_cast<size_t>(std::clamp(mSettings.MaxPoints, 2, 65536));
    mPoints.reserve(mCapacity);
}

void TrailState::Update(float dt, const glm::vec3& headPosition) {
    mTime += std::max(dt, 0.0f);
    // Points are in laying order, so the expired ones are a prefix; erasing the front of a
    // reserved vector moves a few hundred points at most and never allocates.
    const auto firstLive = std::find_if(mPoints.begin(), mPoints.end(), [&](const TrailPoint& p) {
        return mTime - p.Time < mSettings.Lifetime;
    });
    mPoints.erase(mPoints.begin(), firstLive);

    if (!mIsEmitting) {
        mHasHead = false;
        return;
    }
    mHead = headPosition;
    mHasHead = true;
    const float minDistance = std::max(mSettings.MinVertexDistance, 0.0f);
    if (mPoints.empty() || glm::distance(mPoints.back().Position, headPosition) >= minDistance) {
        if (mPoints.size() == mCapacity) {
            mPoints.erase(mPoints.begin());
        }
        mPoints.push_back({headPosition, mTime});
    }
}

void TrailState::Clear() {
    mPoints.clear();
    mHasHead = false;
}

} // namespace engine
