#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/nav/NavTypes.h"
#include "engine/scene/Component.h"

namespace engine {

// A jump link of the navigation surface between two points in its object's frame; agents cross it
// on their own (NavMeshAgent::IsOnOffMeshLink while they do). Read at each rebuild while active.
// Fields: "startPoint" ((0, 0, -1)), "endPoint" ((0, 0, 1)), "radius" (1), "bidirectional" (false).
class NavMeshLink : public Component {
public:
    static constexpr const char* kTypeName = "NavMeshLink";
    static void DeclareFields(FieldSet<NavMeshLink>& fields);

    void SetPoints(const glm::vec3& start, const glm::vec3& end) {
        mStart = start;
        mEnd = end;
    }
    void SetRadius(float radius) { mRadius = radius; }
    void SetBidirectional(bool both) { mBidirectional = both; }
    // The link in world space.
    NavLinkDesc Desc() const;

private:
    glm::vec3 mStart{0.0f, 0.0f, -1.0f};
    glm::vec3 mEnd{0.0f, 0.0f, 1.0f};
    float mRadius = 1.0f;
    bool mBidirectional = false;
};

} // namespace engine
