#pragma once

namespace engine {

class TypeRegistry;

// Registers Rigidbody, the colliders (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// under Collider) and CharacterJoint (the engine does it at start; bare test registries call it).
void RegisterPhysicsComponents(TypeRegistry& types);

} // namespace engine
