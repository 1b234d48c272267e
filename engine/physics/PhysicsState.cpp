/*
 * Builds Bullet objects from body, collider and joint records and keeps the two in step. Place is
 * the way in: a solid collider on a body is merged into the body's shape by RebuildBody, while a
 * trigger or a collider without a body gets an object of its own from AddColliderObject. Bullet
 * positions a body by its centre of mass but the records count from the object's origin, so
 * ComOffset is added or taken away wherever a pose crosses over. User pointers lead from Bullet's
 * shapes and objects back to the records, which therefore must not move in memory while they are
 * in use.
 */
#include "engine/physics/PhysicsState.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinSize = 0.0001f;
constexpr float kMaxSize = 100000.0f;
// Applies from a smallest half extent of 0.2 upward. Below that BuildShape uses a fifth of the
// half extent, so 0.1 gives 0.02.
constexpr float kDefaultBoxMargin = 0.04f;
constexpr float kSweptRadiusShare = 0.8f;

// Zero and negative sizes become 0.0001, so no shape collapses to nothing.
float Size(float value) { return std::clamp(Finite(value, kMinSize), kMinSize, kMaxSize); }
// When the two modes differ, the one with the higher enum value decides, so swapping the colliders
// gives the same result. Values 0.4 and 0.6 average to 0.5 and multiply to 0.24.
float CombineValues(float a, float b, CombineMode modeA, CombineMode modeB) {
    switch (std::max(modeA, modeB)) {
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
    case CombineMode::Average:
    default: return 0.5f * (a + b);
    }
}

// Friction and bounciness of each new contact point from the two colliders' materials.
bool CombineMaterialsCallback(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                              const btCollisionObjectWrapper* b, int, int) {
    const ColliderRecord* ca = PhysicsState::ColliderOfShape(a);
    const ColliderRecord* cb = PhysicsState::ColliderOfShape(b);
    // Without a record on both sides the values Bullet has already combined stay in place.
    if (ca == nullptr || cb == nullptr) return false;
    point.m_combinedFriction = CombineValues(ca->Material.DynamicFriction, cb->Material.DynamicFriction,
                                             ca->Material.FrictionCombine, cb->Material.FrictionCombine);
    point.m_combinedRestitution = CombineValues(ca->Material.Bounciness, cb->Material.Bounciness,
                                                ca->Material.BounceCombine, cb->Material.BounceCombine);
    return false;
}

// Compound children carry their own layers: a child pair is tested only when they collide.
bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderRecord*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderRecord*>(b->getUserPointer());
    // A shape that leads to no record or no layer matrix is let through.
    if (ca == nullptr || cb == nullptr || ca->Layers == nullptr) return true;
    return ca->Layers->Collides(ca->Layer, cb->Layer);
}

// Sets how a body's mass is shared among its colliders and where its centre of mass lies. The
// factor 4.18879 is 4/3 pi.
float ShapeVolume(const ShapeDesc& shape, const btCollisionShape* built) {
    switch (shape.Type) {
    case ShapeType::Box: return 8.0f * shape.HalfExtents.x * shape.HalfExtents.y * shape.HalfExtents.z;
    case ShapeType::Sphere: return 4.18879f * shape.Radius * shape.Radius * shape.Radius;
    case ShapeType::Capsule: {
        const float r = shape.Radius;
        // Height includes both caps. Radius 0.5 and height 2 leave a cylinder of 1, so the volume
        // is 0.785 + 0.524 = 1.309.
        const float h = std::max(shape.Height - 2.0f * r, 0.0f);
        return 3.14159265f * r * r * h + 4.18879f * r * r * r;
    }
    case ShapeType::Mesh:
    default: {
        // A mesh counts as its bounding box. The floor keeps a flat one from having zero volume,
        // which is later divided by.
        btVector3 lo, hi;
        built->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = hi - lo;
        return std::max(d.x() * d.y() * d.z(), 1e-9f);
    }
    }
}

// Half the thinnest extent, from which ApplyBodySettings derives when and with what radius a fast
// body is swept.
float ShapeMinHalf(const ShapeDesc& shape, const btCollisionShape* built) {
    switch (shape.Type) {
    case ShapeType::Box: return std::min({shape.HalfExtents.x, shape.HalfExtents.y, shape.HalfExtents.z});
    case ShapeType::Sphere:
    case ShapeType::Capsule: return shape.Radius;
    case ShapeType::Mesh:
    default: {
        btVector3 lo, hi;
        built->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = 0.5f * (hi - lo);
        return std::max(std::min({d.x(), d.y(), d.z()}), kMinSize);
    }
    }
}

// Slots are dereferenced without a null test, so each must hold a record, dead ones with Live
// false. A handle of generation 2 finds nothing once its slot has moved on to generation 3.
template <class Record, class Id>
Record* FindIn(const std::vector<std::unique_ptr<Record>>& records, Id id) {
    if (!id.IsValid() || id.Slot >= records.size()) return nullptr;
    Record* record = records[id.Slot].get();
    return record->Live && record->Generation == id.Generation ? record : nullptr;
}

} // namespace

// ---- state ----------------------------------------------------------------------------------

PhysicsState::PhysicsState(const LayerMatrix& layers) : Dispatcher(&Config, layers), Layers(layers) {
    World = std::make_unique<PhysicsDynamicsWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
    Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Filter);
    World->setGravity(ToBt(Gravity));
    // Static colliders never move by themselves; we refresh their boxes when we move them.
    World->setForceUpdateAllAabbs(false);
    // Swept motion needs this switch as well as a threshold on the body, which ApplyBodySettings
    // sets.
    World->getDispatchInfo().m_useContinuous = true;
    // These hooks are process-wide in Bullet; they read only the records the objects point to,
    // so every world can share them.
    gContactAddedCallback = &CombineMaterialsCallback;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
    Raw.reserve(1024);
    Pairs.reserve(512);
    PairScratch.reserve(512);
    Points.reserve(2048);
    PointScratch.reserve(2048);
    Events.reserve(512);
    EventPoints.reserve(2048);
}

// Constraints go first because they refer to the bodies, and objects leave the world while their
// records still exist.
PhysicsState::~PhysicsState() {
    for (auto& joint : Joints) {
        if (joint->Live && joint->Constraint) World->removeConstraint(joint->Constraint.get());
    }
    for (auto& body : Bodies) {
        if (body->Live) RemoveBodyFromWorld(*body);
    }
    for (auto& collider : Colliders) {
        if (collider->Live) RemoveColliderObject(*collider);
    }
    // The world points to the dispatcher, broadphase, solver and configuration, so it is destroyed
    // by hand before those members go.
    World.reset();
}

BodyRecord* PhysicsState::Find(BodyId id) const { return FindIn(Bodies, id); }
ColliderRecord* PhysicsState::Find(ColliderId id) const { return FindIn(Colliders, id); }
JointRecord* PhysicsState::Find(JointId id) const { return FindIn(Joints, id); }

// Climbs from the touched shape toward the object until a shape with a record turns up. A mesh
// triangle's temporary shape has none, so the climb goes on to the mesh itself.
ColliderRecord* PhysicsState::ColliderOfShape(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        if (auto* c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer())) return c;
        if (w->m_parent == nullptr) {
            const auto* tag = static_cast<const ObjectTag*>(w->getCollisionObject()->getUserPointer());
            if (tag != nullptr && tag->Collider != nullptr) return tag->Collider;
            // With several children the touched one cannot be told from the object alone, so the
            // result is null.
            if (tag != nullptr && tag->Body != nullptr && tag->Body->Children.size() == 1) return tag->Body->Children[0];
        }
    }
    return nullptr;
}

// The child index counts in the order of Children, which RebuildBody also uses for the compound.
// With one child any index gives that child, which covers a body whose shape is not a compound.
ColliderRecord* PhysicsState::ColliderOfHit(const btCollisionObject* object, int childIndex) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag == nullptr) return nullptr;
    if (tag->Collider != nullptr) return tag->Collider;
    if (tag->Body == nullptr) return nullptr;
    const auto& children = tag->Body->Children;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[static_cast<size_t>(childIndex)];
    return children.size() == 1 ? children[0] : nullptr;
}

// Steps back from the centre of mass to the object's origin: a centre at y = 3 with an offset of 1
// up and no rotation puts the origin at y = 2.
btTransform PhysicsState::ObjectTransform(const BodyRecord& body) const {
    const btTransform& com = body.Rigid->getWorldTransform();
    const btVector3 origin = com.getOrigin() - com.getBasis() * ToBt(body.ComOffset);
    return btTransform(com.getRotation(), origin);
}

// The shape's centre turns with the collider before its position is added. Without a body this
// pose is already in world space, which ColliderWorld relies on.
btTransform PhysicsState::ColliderLocal(const ColliderRecord& c) const {
    return btTransform(ToBt(c.Rotation), ToBt(c.Position + c.Rotation * c.Shape.Center));
}

btTransform PhysicsState::ColliderWorld(const ColliderRecord& c) const {
    if (c.Body == nullptr) return ColliderLocal(c);
    return ObjectTransform(*c.Body) * ColliderLocal(c);
}

// The reverse of ObjectTransform: takes the origin's pose and stores the centre of mass.
void PhysicsState::SetBodyTransform(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation,
                                    bool teleport) {
    const btTransform t(ToBt(rotation), ToBt(position + rotation * body.ComOffset));
    body.Rigid->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between its two transforms. A
    // teleport closes the gap so the jump does not count as speed; an ordinary move leaves it open
    // so the body pushes with its motion.
    if (teleport) body.Rigid->setInterpolationWorldTransform(t);
    // Brings the broadphase box along at once, so it matches the new pose before the next step.
    if (body.InWorld) World->updateSingleAabb(body.Rigid.get());
    SyncTriggerObjects(body);
}

// A trigger on a body has its own Bullet object, which does not follow the body by itself. This
// has to run after the body moves. Solid colliders are skipped because they are part of the body's
// shape.
void PhysicsState::SyncTriggerObjects(BodyRecord& body) {
    if (!body.Rigid) return;
    const btTransform object = ObjectTransform(body);
    for (ColliderRecord* c : body.Colliders) {
        if (!c->InWorld || !c->Object) continue;
        c->Object->setWorldTransform(object * ColliderLocal(*c));
        World->updateSingleAabb(c->Object.get());
    }
}

// Leaves BtShape empty when a mesh has nothing usable, and callers test for that. Corrected sizes
// are written back to the description, so later volume and thickness figures match the shape
// Bullet has.
void PhysicsState::BuildShape(ColliderRecord& c) {
    // The shape goes before the array and the array before the vectors, because each points into
    // the next.
    c.BtShape.reset();
    c.MeshArray.reset();
    c.MeshVertices.clear();
    c.MeshIndices.clear();
    c.ShapeIsHull = false;
    ShapeDesc& s = c.Shape;
    s.Center = FiniteVec(s.Center);
    switch (s.Type) {
    case ShapeType::Box: {
        s.HalfExtents = glm::vec3(Size(s.HalfExtents.x), Size(s.HalfExtents.y), Size(s.HalfExtents.z));
        auto box = std::make_unique<btBoxShape>(ToBt(s.HalfExtents));
        // Bullet keeps the margin inside the box; small boxes need a smaller one.
        box->setMargin(std::min(kDefaultBoxMargin, 0.2f * std::min({s.HalfExtents.x, s.HalfExtents.y, s.HalfExtents.z})));
        c.BtShape = std::move(box);
        break;
    }
    case ShapeType::Sphere:
        s.Radius = Size(s.Radius);
        c.BtShape = std::make_unique<btSphereShape>(s.Radius);
        break;
    case ShapeType::Capsule: {
        s.Radius = Size(s.Radius);
        s.Height = Size(s.Height);
        // Bullet wants the distance between the cap centres. A height of 1 with radius 0.5 gives
        // 0, which is a sphere, and so does any smaller height.
        const float cylinder = std::max(s.Height - 2.0f * s.Radius, 0.0f);
        if (s.Axis == 0) {
            c.BtShape = std::make_unique<btCapsuleShapeX>(s.Radius, cylinder);
        } else if (s.Axis == 2) {
            c.BtShape = std::make_unique<btCapsuleShapeZ>(s.Radius, cylinder);
        } else {
            // Any axis other than 0 or 2 is treated as y and recorded as such.
            s.Axis = 1;
            c.BtShape = std::make_unique<btCapsuleShape>(s.Radius, cylinder);
        }
        break;
    }
    case ShapeType::Mesh: {
        const size_t vertexCount = s.Vertices.size();
        for (const glm::vec3& v : s.Vertices) c.MeshVertices.push_back(ToBt(FiniteVec(v)));
        // One or two indices left over at the end are dropped.
        for (size_t i = 0; i + 2 < s.Indices.size(); i += 3) {
            const uint32_t a = s.Indices[i], b = s.Indices[i + 1], d = s.Indices[i + 2];
            // Skips triangles that point outside the vertices or use one twice; the rest of the
            // mesh is kept.
            if (a >= vertexCount || b >= vertexCount || d >= vertexCount || a == b || b == d || a == d) continue;
            c.MeshIndices.push_back(static_cast<int>(a));
            c.MeshIndices.push_back(static_cast<int>(b));
            c.MeshIndices.push_back(static_cast<int>(d));
        }
        // Bullet's triangle mesh shape is meant for things that stay put, so a mesh on a body
        // becomes its convex hull and hollows are filled in.
        if (c.Body != nullptr) {
            if (c.MeshVertices.empty()) break;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the box, which is then worked out once after the last point
            // instead of for each.
            for (const btVector3& v : c.MeshVertices) hull->addPoint(v, false);
            hull->recalcLocalAabb();
            c.BtShape = std::move(hull);
            c.ShapeIsHull = true;
        } else {
            if (c.MeshIndices.empty()) break; // nothing to collide with; the collider stays inert
            // Bullet keeps these pointers and does not copy the data, so MeshVertices and
            // MeshIndices must stay unchanged as long as the shape lives.
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(c.MeshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.MeshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(c.MeshVertices.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(c.MeshVertices.data());
            mesh.m_vertexStride = sizeof(btVector3);
            mesh.m_indexType = PHY_INTEGER;
            mesh.m_vertexType = PHY_FLOAT;
            c.MeshArray = std::make_unique<btTriangleIndexVertexArray>();
            c.MeshArray->addIndexedMesh(mesh, PHY_INTEGER);
            c.BtShape = std::make_unique<btBvhTriangleMeshShape>(c.MeshArray.get(), true);
        }
        break;
    }
    }
    // ColliderOfShape and ChildPairCallback find the record through this pointer.
    if (c.BtShape) c.BtShape->setUserPointer(&c);
}

// Used for triggers and for colliders without a body. A collider already in the world or without a
// shape is left alone.
void PhysicsState::AddColliderObject(ColliderRecord& c) {
    if (c.InWorld || !c.BtShape) return;
    if (!c.Object) c.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c.Object;
    object.setCollisionShape(c.BtShape.get());
    c.Tag.Collider = &c;
    c.Tag.Body = c.Body;
    c.Tag.LayerBits = LayerMatrix::IsLayer(c.Layer) ? 1u << c.Layer : 0u;
    object.setUserPointer(&c.Tag);
    // Bullet calls CombineMaterialsCallback only if one of the two touching objects carries this
    // flag.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // One riding on a body is kinematic because SyncTriggerObjects moves it.
    flags |= c.Body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found and can be reported, but they push nothing.
    if (c.IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setWorldTransform(ColliderWorld(c));
    object.setFriction(c.Material.DynamicFriction);
    object.setRestitution(c.Material.Bounciness);
    // Every object gets the same group and a full mask, so these numbers tell no two apart; the
    // layer travels in the tag.
    World->addCollisionObject(&object, 1, -1);
    // A static object sleeps so the world skips it when refreshing boxes; one riding on a body
    // stays awake.
    object.forceActivationState(c.Body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.InWorld = true;
}

// Object and shape are kept, so the collider can be added again without building them anew.
void PhysicsState::RemoveColliderObject(ColliderRecord& c) {
    if (!c.InWorld) return;
    World->removeCollisionObject(c.Object.get());
    c.InWorld = false;
}

// A solid collider changes its body's mass distribution, so the whole body is rebuilt. A trigger
// on a body skips that and adds neither mass nor contact forces.
void PhysicsState::Place(ColliderRecord& c) {
    if (!c.Enabled) return;
    if (c.Body != nullptr && !c.IsTrigger) {
        if (!c.BtShape) BuildShape(c);
        RebuildBody(*c.Body);
        return;
    }
    if (!c.BtShape) BuildShape(c);
    AddColliderObject(c);
}

void PhysicsState::RemoveBodyFromWorld(BodyRecord& body) {
    if (!body.InWorld) return;
    World->removeRigidBody(body.Rigid.get());
    body.InWorld = false;
}

// The union of the children's layers: layers 0 and 3 give binary 1001. It can only say that some
// child may collide; ChildPairCallback decides for each pair of children.
void PhysicsState::RefreshLayerBits(BodyRecord& body) {
    uint32_t bits = 0;
    for (const ColliderRecord* c : body.Children) {
        if (LayerMatrix::IsLayer(c->Layer)) bits |= 1u << c->Layer;
    }
    body.Tag.LayerBits = bits;
}

// Rebuilds shape, centre of mass and inertia from the enabled solid colliders, then puts the body
// back where its object was.
void PhysicsState::RebuildBody(BodyRecord& body) {
    // Read before ComOffset changes, since the old offset is needed to get from the old centre of
    // mass to the origin.
    const btTransform object = ObjectTransform(body);
    const glm::vec3 position = ToGlm(object.getOrigin());
    const glm::quat rotation = ToGlm(object.getRotation());
    RemoveBodyFromWorld(body);
    for (ColliderRecord* c : body.Children) c->ChildIndex = -1;
    body.Children.clear();

    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    body.MinHalfSize = 0.0f;
    for (ColliderRecord* c : body.Colliders) {
        if (!c->Enabled || c->IsTrigger) continue;
        // A mesh built as triangles while it had no body has to be built again as a hull.
        if (!c->BtShape || (c->Shape.Type == ShapeType::Mesh && !c->ShapeIsHull)) BuildShape(*c);
        if (!c->BtShape) continue;
        const float volume = std::max(ShapeVolume(c->Shape, c->BtShape.get()), 1e-9f);
        totalVolume += volume;
        // Each centre counts by its volume: volumes 1 and 3 at x = 0 and x = 4 put the centre of
        // mass at x = 3.
        weighted += volume * (c->Position + c->Rotation * c->Shape.Center);
        const float half = ShapeMinHalf(c->Shape, c->BtShape.get());
        // Zero stands for no collider yet; ShapeMinHalf gives more than that for sizes BuildShape
        // has corrected.
        body.MinHalfSize = body.MinHalfSize == 0.0f ? half : std::min(body.MinHalfSize, half);
        body.Children.push_back(c);
    }
    if (body.MinHalfSize == 0.0f) body.MinHalfSize = 0.5f;
    body.ComOffset = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.Children.size()));
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < body.Children.size(); ++i) {
        ColliderRecord& c = *body.Children[i];
        c.ChildIndex = static_cast<int>(i);
        // Children are placed around the centre of mass, which is the origin of a Bullet body.
        const glm::vec3 offset = c.Position + c.Rotation * c.Shape.Center - body.ComOffset;
        compound->addChildShape(btTransform(ToBt(c.Rotation), ToBt(offset)), c.BtShape.get());
        // Each child's share of the mass by volume, moved to the centre of mass (parallel axes).
        const float share = body.Mass * ShapeVolume(c.Shape, c.BtShape.get()) / std::max(totalVolume, 1e-9f);
        btVector3 own(0, 0, 0);
        c.BtShape->calculateLocalInertia(share, own);
        const glm::vec3 d2 = offset * offset;
        inertia += own + share * btVector3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y);
    }
    if (body.Children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * body.Mass);
    body.Inertia = inertia;
    // One collider square with its object is the body's shape itself: Bullet sweeps only convex
    // body shapes, so fast single-shape bodies get swept motion this way.
    body.DirectShape = body.Children.size() == 1 && std::abs(std::abs(body.Children[0]->Rotation.w) - 1.0f) < 1e-6f;
    // With a single child the centre of mass is the child's own centre, so its offset is zero and
    // only a rotation could set it apart. A w of 1 or -1 means no rotation, as both signs describe
    // the same one.
    body.Rigid->setCollisionShape(body.DirectShape ? body.Children[0]->BtShape.get() : compound.get());
    // The former compound is freed here, after the body has been pointed at its new shape.
    body.Compound = std::move(compound);
    RefreshLayerBits(body);
    ApplyBodySettings(body);
    // Puts the origin back with the new offset. As a teleport, so the shifted centre of mass is
    // not taken for motion.
    SetBodyTransform(body, position, rotation, true);
    World->addRigidBody(body.Rigid.get(), 1, -1);
    // Comes after the add because Bullet puts static bodies to sleep when they are added, and it
    // counts a body with zero mass as one.
    body.Rigid->forceActivationState(DISABLE_DEACTIVATION);
    body.InWorld = true;
    // Joint frames are measured from the centre of mass, which may have moved.
    for (JointRecord* joint : body.Joints) ApplyJointFrames(*joint);
}

void PhysicsState::ApplyBodySettings(BodyRecord& body) {
    btRigidBody& rigid = *body.Rigid;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Replaces all flags, after which setMassProps sets or clears the static one according to the
    // mass. The other way round that flag would be lost.
    rigid.setCollisionFlags(flags);
    // Keeps Bullet from overwriting the body's own gravity when it is added to the world.
    rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
    if (body.Kinematic) {
        // Zero mass means immovable to Bullet: contacts and joints do not push a kinematic body.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        rigid.setMassProps(body.Mass, body.Inertia);
    }
    rigid.updateInertiaTensor();
    rigid.setGravity(body.UseGravity && !body.Kinematic ? ToBt(Gravity) : btVector3(0, 0, 0));
    // Drag is ours (applied in Step), so Bullet's damping stays off.
    rigid.setDamping(0.0f, 0.0f);
    const RigidbodyConstraints k = body.Constraints;
    // A factor of 0 cancels forces and impulses along that world axis.
    rigid.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    rigid.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                     HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                     HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    // A body is swept when one step carries it farther than its smallest half size. A box with a
    // half extent of 0.25 m is swept beyond 0.25 m per step, with a sphere of 0.2 m that fits
    // inside it.
    if (body.Continuous && !body.Kinematic) {
        rigid.setCcdMotionThreshold(body.MinHalfSize);
        rigid.setCcdSweptSphereRadius(kSweptRadiusShare * body.MinHalfSize);
    } else {
        // A threshold of zero turns sweeping off, also when Continuous has just been cleared.
        rigid.setCcdMotionThreshold(0.0f);
        rigid.setCcdSweptSphereRadius(0.0f);
    }
}

// Empties the contact points but keeps the manifolds, which collision detection fills again. A
// null object matches them all.
void PhysicsState::ClearManifoldsOf(const btCollisionObject* object) {
    const int count = Dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
        if (object == nullptr || m->getBody0() == object || m->getBody1() == object) m->clearManifold();
    }
}

void PhysicsState::ClearAllManifolds() { ClearManifoldsOf(nullptr); }

// CombineMaterialsCallback runs only when a contact point is added, so points that already exist
// would keep the old values after a material change.
void PhysicsState::RecombineMaterials(const btCollisionObject* object) {
    const int count = Dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() != object && m->getBody1() != object) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            const ColliderRecord* a = ColliderOfHit(m->getBody0(), p.m_index0);
            const ColliderRecord* b = ColliderOfHit(m->getBody1(), p.m_index1);
            // A point whose collider cannot be told on either side keeps its present values.
            if (a == nullptr || b == nullptr) continue;
            p.m_combinedFriction = CombineValues(a->Material.DynamicFriction, b->Material.DynamicFriction,
                                                 a->Material.FrictionCombine, b->Material.FrictionCombine);
            p.m_combinedRestitution = CombineValues(a->Material.Bounciness, b->Material.Bounciness,
                                                    a->Material.BounceCombine, b->Material.BounceCombine);
        }
    }
}

// Frames are stored relative to the object's origin and converted here, so this has to run again
// whenever a ComOffset changes.
void PhysicsState::ApplyJointFrames(JointRecord& joint) {
    if (!joint.Constraint) return;
    BodyRecord* a = Find(joint.Desc.Body);
    BodyRecord* b = Find(joint.Desc.ConnectedBody);
    if (a == nullptr) return;
    // An anchor 2 up from the origin with the centre of mass 0.5 up ends at 1.5.
    const btTransform frameA(ToBt(joint.FrameRotA), ToBt(joint.FramePosA - a->ComOffset));
    // With no connected body the second frame is in world space and there is no offset to take
    // away.
    const glm::vec3 offsetB = b != nullptr ? b->ComOffset : glm::vec3(0.0f);
    const btTransform frameB(ToBt(joint.FrameRotB), ToBt(joint.FramePosB - offsetB));
    // With no connected body Bullet's single-body form has the body as its second one.
    if (b != nullptr) {
        joint.Constraint->setFrames(frameA, frameB);
    } else {
        joint.Constraint->setFrames(frameB, frameA);
    }
}

} // namespace engine
