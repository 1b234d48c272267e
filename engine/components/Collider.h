#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/components/PhysicMaterial.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Rigidbody;
class PhysicsScene;

// Base of the collider components: a shape in the physics world that follows its object. It rides
// on the nearest enabled Rigidbody of its object or its parents (attachedRigidbody), else it is
// static. The layer is its object's. Enabling and disabling put it in and out of the simulation
// (ending its contacts, which the other side hears as exits at once).
// Fields: "isTrigger" (false), "material" (a PhysicMaterial record).
class Collider : public Component {
public:
    static void DeclareFields(FieldSet<Collider>& fields);

    void OnEnable() override;
    void OnDisable() override;

    bool IsTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& Material() const { return mMaterial; }
    void SetMaterial(const PhysicMaterial& material);
    // The body it rides on, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around it (zero while out of the simulation).
    Bounds GetBounds() const;
    ColliderId PhysicsId() const { return mId; }

    // The shape for the object's current world scale.
    virtual ShapeDesc BuildShape(const glm::vec3& lossyScale) const = 0;

protected:
    // Subclasses call this when a shape field changes.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    bool mIsTrigger = false;
    PhysicMaterial mMaterial;

    ColliderId mId;
    PhysicsScene* mScene = nullptr;
    Rigidbody* mBody = nullptr;
    glm::mat4 mSyncedMatrix{0.0f};
    glm::vec3 mSyncedScale{1.0f};
    glm::vec3 mLocalPosition{0.0f}; // relative to the body's object when on a body
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int mSyncedLayer = 0;
};

} // namespace engine
