/*
 * Describes a link between two surface points and converts it to world space when asked.
 */
#include "engine/components/NavMeshLink.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

void NavMeshLink::DeclareFields(FieldSet<NavMeshLink>& fields) {
    fields.Add("startPoint", &NavMeshLink::mStart)
        .Add("endPoint", &NavMeshLink::mEnd)
        .Add("radius", &NavMeshLink::mRadius)
        .Add("bidirectional", &NavMeshLink::mBidirectional);
}

NavLinkDesc NavMeshLink::Desc() const {
    // The fourth component of 1 lets translation apply: an unrotated, unscaled object at (10, 0,
    // 0) puts the default start at (10, 0, -1). The radius is not scaled.
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    return {glm::vec3(m * glm::vec4(mStart, 1.0f)), glm::vec3(m * glm::vec4(mEnd, 1.0f)), std::max(0.05f, mRadius),
            mBidirectional};
}

} // namespace engine
