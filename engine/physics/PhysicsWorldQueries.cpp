// PhysicsWorld's queries: rays, swept spheres and overlaps, each filtered by layer mask and trigger
// flag and returned in a stable order (distance, then the collider's creation order).

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Touching counts as overlapping; Bullet reports points slightly apart as well.
constexpr float kOverlapSlop = 1e-4f;

// Filters at two levels: ObjectMayPass turns away whole Bullet objects before their shapes are
// tested, and Passes judges the one collider a hit resolves to. The collectors need both, since
// the parts of one body may sit on different layers.
struct QueryContext {
    QueryFilter Filter;

    bool Passes(const ColliderRecord* c) const {
        if (c == nullptr || !c->Enabled || !LayerMatrix::IsLayer(c->Layer)) return false;
        // The shift binds tighter than the &, so this reads one bit of the mask: 0b0100 shifted by
        // layer 2 leaves 1 and passes, shifted by layer 1 leaves 0b10, whose low bit is 0. The
        // IsLayer check has to come first, because shifting by a negative or too large count is
        // undefined.
        if ((Filter.LayerMask >> c->Layer & 1u) == 0) return false;
        return !(c->IsTrigger && Filter.Triggers == QueryTriggers::Ignore);
    }
    // Whole-object test; a body's compound is refined per child in the hit.
    bool ObjectMayPass(const btCollisionObject* object) const {
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr) return false;
        if (tag->Collider != nullptr) return Passes(tag->Collider);
        // One shared layer is enough at this level. With LayerBits 0b0110 and a mask of 0b0010 the
        // object goes on to the shape test, and a hit on its layer 2 part is refused later by
        // Passes.
        return (tag->LayerBits & Filter.LayerMask) != 0;
    }
};

// The best hit so far on one collider. Fraction is the share of the cast covered, from 0 to 1,
// until Overlaps overwrites it with a distance.
struct Found {
    ColliderRecord* Collider = nullptr;
    float Fraction = 0.0f;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
};

// Holds one entry per collider, as Bullet may report several triangles or contact points for the
// same one. Fractions 0.6, 0.4 and 0.5 for one collider leave 0.4; on a tie the earlier entry
// stays. The search is linear in the number of colliders found.
void Keep(std::vector<Found>& found, ColliderRecord* c, float fraction, const glm::vec3& point, const glm::vec3& normal) {
    for (Found& f : found) {
        if (f.Collider == c) {
            if (fraction < f.Fraction) f = {c, fraction, point, normal};
            return;
        }
    }
    found.push_back({c, fraction, point, normal});
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(const QueryContext& context, std::vector<Found>& found) : mContext(context), mFound(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mContext.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reuses m_triangleIndex for the child index when a ray hits a convex part of a
        // compound, and that index leads from a body back to one collider. Without shape info
        // there is no index, so -1 is passed.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = PhysicsState::ColliderOfHit(r.m_collisionObject, child);
        // A refused hit must not shorten the ray, or a filtered collider would hide the ones
        // behind it.
        if (!mContext.Passes(c)) return m_closestHitFraction;
        // A direction needs only the rotation of the object's transform; applying the translation
        // too would bend the normal.
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet's ray result carries a fraction but no point, so the point stays zero here and
        // ToRaycastHits works it out along the ray.
        Keep(mFound, c, r.m_hitFraction, glm::vec3(0.0f), ToGlm(normal));
        return m_closestHitFraction; // keep collecting: every collider along the ray
    }
    const QueryContext& mContext;
    std::vector<Found>& mFound;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const QueryContext& context, std::vector<Found>& found) : mContext(context), mFound(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mContext.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = PhysicsState::ColliderOfHit(r.m_hitCollisionObject, child);
        if (!mContext.Passes(c)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal arrives in world space from Bullet's convex sweep, so
        // it is stored without a transform.
        Keep(mFound, c, r.m_hitFraction, ToGlm(r.m_hitPointLocal), ToGlm(normal));
        return m_closestHitFraction;
    }
    const QueryContext& mContext;
    std::vector<Found>& mFound;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const QueryContext& context, const btCollisionObject& query, std::vector<Found>& found)
        : mContext(context), mQuery(query), mFound(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mContext.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                             int, int) override {
        // The distance is negative for penetration and positive for a gap: a point 0.00005 apart
        // counts as touching, one 0.02 apart does not.
        if (p.getDistance() > kOverlapSlop) return 0;
        // Bullet may pass the pair in either order, so the query object is recognised by address.
        // The other wrapper gives the collider, and the point is taken on that collider's surface.
        const bool queryIsA = a->getCollisionObject() == &mQuery;
        ColliderRecord* c = PhysicsState::ColliderOfShape(queryIsA ? b : a);
        if (!mContext.Passes(c)) return 0;
        const btVector3 point = queryIsA ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
        // With a fraction of 0 for each point, Keep holds on to the first one reported per
        // collider. The zero normal is a blank that SphereCastAll fills in and Overlaps does not
        // read.
        Keep(mFound, c, 0.0f, ToGlm(point), glm::vec3(0.0f));
        return 0;
    }
    const QueryContext& mContext;
    const btCollisionObject& mQuery;
    std::vector<Found>& mFound;
};

// Splits a direction of any length into a unit vector and a capped distance: (0, 0, 2) with a
// maximum of 5 gives (0, 0, 1) and 5. The negated comparison also refuses a NaN maximum, while an
// infinite one is cut to kMaxQueryDistance. On false the outputs are left unset.
bool Direction(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& distance) {
    const float length = glm::length(direction);
    if (!std::isfinite(length) || length < 1e-8f || !(maxDistance >= 0.0f)) return false;
    unit = direction / length;
    distance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sorted copies of what a query found.
void ToRaycastHits(std::vector<Found>& found, float distance, const glm::vec3& origin, const glm::vec3& unit,
                   bool pointFromRay, std::vector<CastHit>& out) {
    // Serial settles equal fractions, so the result does not depend on the order in which Bullet
    // reported the hits.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.Fraction != y.Fraction) return x.Fraction < y.Fraction;
        return x.Collider->Serial < y.Collider->Serial;
    });
    for (const Found& f : found) {
        // Hits are appended, so the caller has to clear the list beforehand.
        CastHit& hit = out.emplace_back();
        hit.Collider = f.Collider->Id;
        hit.Body = f.Collider->Body ? f.Collider->Body->Id : BodyId{};
        // A fraction of 0.25 over a distance of 8 gives 2, which for a ray also places the point.
        hit.Distance = f.Fraction * distance;
        hit.Point = pointFromRay ? origin + unit * hit.Distance : f.Point;
        const float n = glm::length(f.Normal);
        // A normal too short to normalise would give NaN, so the hit faces back along the cast
        // instead.
        hit.Normal = n > 1e-6f ? f.Normal / n : -unit;
    }
}

// Per-thread scratch lets const queries run without sharing buffers between threads. The entries
// point at collider records and mean nothing once the query has returned.
thread_local std::vector<Found> tFound;
thread_local std::vector<Found> tStart;
constexpr size_t kFoundReserve = 256;

// Clears a query buffer, giving it its full capacity on first use so queries never grow it later.
std::vector<Found>& Fresh(std::vector<Found>& found) {
    if (found.capacity() < kFoundReserve) found.reserve(kFoundReserve);
    found.clear();
    return found;
}

} // namespace

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             const QueryFilter& filter, std::vector<CastHit>& out) const {
    out.clear();
    glm::vec3 unit;
    float distance = 0.0f;
    // Direction accepts a maximum of 0 because the sphere cast can use it, but a ray of no length
    // has no direction for Bullet to normalise. The list is already cleared, so a refused call
    // leaves no old hits behind.
    if (!Finite(origin) || !Direction(direction, maxDistance, unit, distance) || distance <= 0.0f) return 0;
    const QueryContext context{filter};
    Fresh(tFound);
    RayCollector collector(context, tFound);
    mState->World->rayTest(ToBt(origin), ToBt(origin + unit * distance), collector);
    ToRaycastHits(tFound, distance, origin, unit, true, out);
    return static_cast<int>(out.size());
}

// Gathers once what many rays inside a box could hit, so that each ray can skip the broadphase
// tree. The result keeps object pointers and copies of their leaf boxes, so it must be gathered
// again once objects move, change or leave the world.
void PhysicsWorld::GatherRayCandidates(const glm::vec3& boxMin, const glm::vec3& boxMax, const QueryFilter& filter,
                                       RayCandidates& out) const {
    struct Gather final : btBroadphaseAabbCallback {
        Gather(const QueryContext& context, std::vector<RayCandidates::Candidate>& objects)
            : mContext(context), mObjects(objects) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The ray test's own first check, so the candidates are the objects it would try.
            if (object == nullptr || !mContext.ObjectMayPass(object)) return true;
            // The broadphase's ray walk tests a ray against the leaf's (fattened) box, not the
            // object's own: keep that box so each ray is filtered exactly as the walk would.
            const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
            if (leaf == nullptr) return true;
            mObjects.push_back({object, ToGlm(leaf->volume.Mins()), ToGlm(leaf->volume.Maxs())});
            return true;
        }
        const QueryContext& mContext;
        std::vector<RayCandidates::Candidate>& mObjects;
    };
    out.mObjects.clear();
    out.mFilter = filter;
    // The corners may come in any order: (3, 0, 0) and (1, 2, 0) become (1, 0, 0) and (3, 2, 0).
    out.mMin = glm::min(boxMin, boxMax);
    out.mMax = glm::max(boxMin, boxMax);
    if (!Finite(out.mMin) || !Finite(out.mMax)) {
        // A box shrunk to one point cannot hold both ends of a ray, so later casts with these
        // candidates fall back to the whole world.
        out.mMin = out.mMax = glm::vec3(0.0f);
        return;
    }
    const QueryContext context{filter};
    Gather gather(context, out.mObjects);
    // A hair wider than asked, so an object touching the box edge is not missed by rounding.
    const glm::vec3 slop(1e-3f);
    // Only the search is widened. The stored bounds stay as asked, so a ray that passes the inside
    // test lies within the region searched.
    mState->Broadphase.aabbTest(ToBt(out.mMin - slop), ToBt(out.mMax + slop), gather);
}

int PhysicsWorld::RaycastAll(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                             float maxDistance, std::vector<CastHit>& out) const {
    out.clear();
    glm::vec3 unit;
    float distance = 0.0f;
    if (!Finite(origin) || !Direction(direction, maxDistance, unit, distance) || distance <= 0.0f) return 0;
    const glm::vec3 end = origin + unit * distance;
    // A box is convex, so a segment with both ends inside lies wholly inside. With bounds from 0
    // to 10, a ray from 9 that runs 5 further ends at 14 and goes to the world instead.
    const auto inside = [&](const glm::vec3& p) {
        return glm::all(glm::greaterThanEqual(p, candidates.mMin)) && glm::all(glm::lessThanEqual(p, candidates.mMax));
    };
    // Outside the gathered box the candidates may miss something: ask the whole world.
    if (!inside(origin) || !inside(end)) return RaycastAll(origin, direction, maxDistance, candidates.mFilter, out);
    const QueryContext context{candidates.mFilter};
    Fresh(tFound);
    RayCollector collector(context, tFound);
    const btVector3 rayFrom = ToBt(origin);
    const btVector3 rayTo = ToBt(end);
    const btTransform from(btQuaternion::getIdentity(), rayFrom);
    const btTransform to(btQuaternion::getIdentity(), rayTo);
    // The leaf test of the broadphase's ray walk, computed as it computes it.
    const btVector3 rayDir = (rayTo - rayFrom).normalized();
    const btVector3 inverse(rayDir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[0],
                            rayDir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[1],
                            rayDir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[2]);
    // Each sign picks the face where the ray enters: going toward negative x gives 1, so
    // bounds[1], the maximum corner, is met first.
    const unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    // The direction is a unit vector, so this is the ray's length, and the box test works in
    // distances rather than fractions.
    const btScalar lambdaMax = rayDir.dot(rayTo - rayFrom);
    for (const RayCandidates::Candidate& candidate : candidates.mObjects) {
        btVector3 bounds[2] = {ToBt(candidate.LeafMin), ToBt(candidate.LeafMax)};
        btScalar tmin = 1.0f;
        if (!btRayAabb2(rayFrom, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
        // rayTestSingle goes straight to the shape without asking needsCollision, which is why
        // GatherRayCandidates ran ObjectMayPass beforehand. Parts of a compound are still filtered
        // in addSingleResult.
        const btCollisionObject* object = candidate.Object;
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), // Bullet's signature; not written
                                        object->getCollisionShape(), object->getWorldTransform(), collector);
    }
    ToRaycastHits(tFound, distance, origin, unit, true, out);
    return static_cast<int>(out.size());
}

// Takes the front of the full sorted list, so ties fall as they do in RaycastAll. On a miss the
// caller's hit is left as it was.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           const QueryFilter& filter, CastHit& hit) const {
    thread_local std::vector<CastHit> hits;
    if (RaycastAll(origin, direction, maxDistance, filter, hits) == 0) return false;
    hit = hits.front();
    return true;
}

// Joins a contact test at the start with a sweep over the rest of the path. Unlike a ray, a
// distance of 0 is accepted and reports just the starting overlaps.
int PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                const QueryFilter& filter, std::vector<CastHit>& out) const {
    out.clear();
    glm::vec3 unit;
    float distance = 0.0f;
    if (!Finite(origin) || !std::isfinite(radius) || radius <= 0.0f || !Direction(direction, maxDistance, unit, distance)) {
        return 0;
    }
    const QueryContext context{filter};
    btSphereShape sphere(radius);
    // What the sphere already overlaps where it starts: a convex sweep cannot see it.
    Fresh(tStart);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    OverlapCollector overlap(context, probe, tStart);
    mState->World->contactTest(&probe, overlap);
    Fresh(tFound);
    if (distance > 0.0f) {
        SweepCollector sweep(context, tFound);
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * distance));
        mState->World->convexSweepTest(&sphere, from, to, sweep, 0.0f);
    }
    // A collider found by both tests would be listed twice, so its starting overlap wins and the
    // sweep's entry goes.
    std::erase_if(tFound, [](const Found& f) {
        return std::any_of(tStart.begin(), tStart.end(), [&](const Found& s) { return s.Collider == f.Collider; });
    });
    // These entries still have the fraction 0 given by OverlapCollector, so they come out at
    // distance 0.
    for (Found& s : tStart) s.Normal = -unit;
    tFound.insert(tFound.end(), tStart.begin(), tStart.end());
    // The point must come from Bullet here: origin plus distance would give the sphere's centre at
    // the hit, not the place it touched.
    ToRaycastHits(tFound, distance, origin, unit, false, out);
    return static_cast<int>(out.size());
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              const QueryFilter& filter, CastHit& hit) const {
    thread_local std::vector<CastHit> hits;
    if (SphereCastAll(origin, radius, direction, maxDistance, filter, hits) == 0) return false;
    hit = hits.front();
    return true;
}

namespace {

void Overlaps(const PhysicsState& s, btCollisionShape& shape, const glm::vec3& centre, const glm::quat& rotation,
              const QueryFilter& filter, std::vector<OverlapHit>& out) {
    const QueryContext context{filter};
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBt(rotation), ToBt(centre)));
    Fresh(tFound);
    OverlapCollector collector(context, probe, tFound);
    s.World->contactTest(&probe, collector);
    // Fraction becomes a plain distance from here on. It may exceed the query's size: a small
    // sphere touching the edge of a floor centred 40 away reports 40.
    for (Found& f : tFound) {
        // Rank by how far the collider's own centre is from the query's.
        f.Fraction = glm::length(ToGlm(s.ColliderWorld(*f.Collider).getOrigin()) - centre);
    }
    std::sort(tFound.begin(), tFound.end(), [](const Found& x, const Found& y) {
        if (x.Fraction != y.Fraction) return x.Fraction < y.Fraction;
        return x.Collider->Serial < y.Collider->Serial;
    });
    for (const Found& f : tFound) {
        out.push_back({f.Collider->Id, f.Collider->Body ? f.Collider->Body->Id : BodyId{}, f.Fraction});
    }
}

} // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, const QueryFilter& filter,
                                std::vector<OverlapHit>& out) const {
    out.clear();
    if (!Finite(centre) || !std::isfinite(radius) || radius <= 0.0f) return 0;
    btSphereShape sphere(radius);
    Overlaps(*mState, sphere, centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), filter, out);
    return static_cast<int>(out.size());
}

// Collects everything before copying, so a short span loses the farthest colliders first. With 12
// found and room for 8 it returns 8, and a full span may therefore mean there were more.
int PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                             const QueryFilter& filter, std::span<OverlapHit> out) const {
    if (out.empty() || !Finite(centre) || !Finite(halfExtents)) return 0;
    // Negative extents are mirrored and flat ones given a little thickness: (-2, 0, 1) becomes (2,
    // 0.0001, 1).
    const glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    btBoxShape box(ToBt(half));
    // Keeps the margin well inside a thin box: a smallest half extent of 0.05 gives 0.01, and from
    // 0.2 upward it stays at 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    thread_local std::vector<OverlapHit> all;
    all.clear();
    const float length = glm::length(rotation);
    // Bullet needs a unit rotation, so a zero or non-finite quaternion is replaced by no rotation.
    const glm::quat q = std::isfinite(length) && length > 1e-6f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Overlaps(*mState, box, centre, q, filter, all);
    const size_t count = std::min(all.size(), out.size());
    std::copy_n(all.begin(), count, out.begin());
    return static_cast<int>(count);
}

} // namespace engine
