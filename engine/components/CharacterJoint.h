#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RefField.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsScene;
class Rigidbody;

// A ragdoll joint between its object's Rigidbody and connectedBody (or the world when unset):
// the bodies keep the relative pose they have when the joint is made, within the twist and swing
// limits. Made at the first physics step both bodies are in the simulation; disabling removes it.
// Fields: "connectedBody" (a "#id" reference), "anchor" ((0, 0, 0), in the object's frame),
// "axis" ((1, 0, 0), the twist axis), "swingAxis" ((0, 1, 0)), "lowTwistLimit" (-20 degrees),
// "highTwistLimit" (70), "swing1Limit" (40), "swing2Limit" (40), "enableCollision" (false).
class CharacterJoint : public Component {
public:
    static constexpr const char* kTypeName = "CharacterJoint";
    static void DeclareFields(FieldSet<CharacterJoint>& fields);

    void OnEnable() override;
    void OnDisable() override;

    JointId PhysicsId() const { return mId; }
    bool IsMade() const { return mId.IsValid(); }

    // Read when the joint is made: set them before it is enabled.
    Ref<Rigidbody> ConnectedBody;
    glm::vec3 Anchor{0.0f};
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    glm::vec3 SwingAxis{0.0f, 1.0f, 0.0f};
    float LowTwistLimit = -20.0f;
    float HighTwistLimit = 70.0f;
    float Swing1Limit = 40.0f;
    float Swing2Limit = 40.0f;
    bool EnableCollision = false;

private:
    friend class PhysicsScene;
    JointId mId;
    PhysicsScene* mScene = nullptr;
};

} // namespace engine
