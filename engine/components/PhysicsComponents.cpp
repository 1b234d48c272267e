/*
 * Makes the physics component types known to a type registry under their type names, with the four
 * collider shapes listed as kinds of Collider.
 */
#include "engine/components/PhysicsComponents.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/components/CharacterJoint.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterPhysicsComponents(TypeRegistry& types) {
    types.Register<Rigidbody>(Rigidbody::kTypeName);
    // Comes before the shapes, which name it as their base in the second template argument.
    types.Register<Collider>("Collider");
    types.Register<BoxCollider, Collider>(BoxCollider::kTypeName);
    types.Register<SphereCollider, Collider>(SphereCollider::kTypeName);
    types.Register<CapsuleCollider, Collider>(CapsuleCollider::kTypeName);
    types.Register<MeshCollider, Collider>(MeshCollider::kTypeName);
    types.Register<CharacterJoint>(CharacterJoint::kTypeName);
}

} // namespace engine
