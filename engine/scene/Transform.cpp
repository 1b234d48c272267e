/*
 * Keeps a node's local position, rotation and scale, and derives the world pose from them and the
 * parent chain on demand. Setters write local values and call MarkDirty, which spreads down the
 * children; LocalToWorldMatrix rebuilds the cached matrix and rotation on the next read, parents
 * first. World setters convert through the parent and end in the local setters. SetParent relinks
 * the tree and tells the owning GameObject.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps to the range from 0 up to but excluding 360: -30 gives 330 and 725 gives 5. The last test
// is needed because a tiny negative value plus 360 rounds to exactly 360 in float.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

} // namespace

// Applies z first, then x, then y. QuatToEuler inverts exactly this order, so the two must change
// together.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) = m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Both atan2 calls need a cosine of x clear of zero. Otherwise only a combination of yaw and
    // roll can be recovered: angles (90, 50, 20) come back as (90, 30, 0).
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// A dirty node has only dirty descendants, since reading a child cleans its parents first; that is
// why the early return may skip the subtree. The version therefore rises once per change from
// clean to dirty, not once per setter call.
void Transform::MarkDirty() {
    if (mWorldDirty) return;
    mWorldDirty = true;
    ++mWorldVersion;
    for (Transform* child : mChildren) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    mLocalPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    mLocalRotation = glm::normalize(value);
    mHasEulerHint = false;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    mLocalScale = value;
    MarkDirty();
}

// The hint gives back the angles exactly as they were set. Derived angles can differ for the same
// rotation: (120, 0, 0) would come back from QuatToEuler as about (60, 180, 180).
glm::vec3 Transform::LocalEulerAngles() const {
    return mHasEulerHint ? mLocalEulerHint : QuatToEuler(mLocalRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    mLocalRotation = EulerToQuat(degrees);
    mLocalEulerHint = degrees;
    mHasEulerHint = true;
    MarkDirty();
}

// Scale applies first, then rotation, then translation, then the parent. The rotation is cached
// apart from the matrix because the matrix also holds scale.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (mWorldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                          glm::scale(glm::mat4(1.0f), mLocalScale);
        if (mParent != nullptr) {
            mWorldMatrix = mParent->LocalToWorldMatrix() * local;
            mWorldRotation = glm::normalize(mParent->Rotation() * mLocalRotation);
        } else {
            mWorldMatrix = local;
            mWorldRotation = mLocalRotation;
        }
        mWorldDirty = false;
    }
    return mWorldMatrix;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& value) {
    if (mParent == nullptr) {
        SetLocalPosition(value);
    } else {
        SetLocalPosition(glm::vec3(glm::inverse(mParent->LocalToWorldMatrix()) * glm::vec4(value, 1.0f)));
    }
}

glm::quat Transform::Rotation() const {
    // Called for its side effect of refreshing mWorldRotation.
    LocalToWorldMatrix();
    return mWorldRotation;
}

void Transform::SetRotation(const glm::quat& value) {
    if (mParent == nullptr) {
        SetLocalRotation(value);
    } else {
        SetLocalRotation(glm::inverse(mParent->Rotation()) * value);
    }
}

glm::vec3 Transform::EulerAngles() const {
    if (mParent == nullptr) return LocalEulerAngles();
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    if (mParent == nullptr) {
        SetLocalEulerAngles(degrees);
    } else {
        SetRotation(EulerToQuat(degrees));
    }
}

// Multiplies axis by axis and ignores rotation, so the result is only approximate below a rotated
// parent with uneven scale.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = mLocalScale;
    for (const Transform* p = mParent; p != nullptr; p = p->mParent) scale *= p->mLocalScale;
    return scale;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

// The w of 0 drops the translation but keeps rotation and scale; TransformDirection applies
// rotation alone and so keeps the length.
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 0.0f));
}

// In Self space delta turns with the object but is not scaled: at a world yaw of 90 degrees, (0,
// 0, 2) moves it 2 units along world +X.
void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A delta on the right turns about the object's own axes; on the left, as below, about the
        // world's.
        SetLocalRotation(mLocalRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

// Turns local +Z toward target. A target at practically the same position leaves the rotation
// unchanged.
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 forward = target - Position();
    if (glm::dot(forward, forward) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(worldUp, f);
    // A worldUp parallel to the view direction gives no right axis. Looking straight up with
    // worldUp (0, 1, 0), the fallback gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::DetachFromParent() {
    if (mParent == nullptr) return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    mParent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    // The walk begins at parent itself, so parenting a transform to itself is refused too.
    for (Transform* p = parent; p != nullptr; p = p->mParent) {
        if (p == this) return; // would make a cycle
    }
    // These values depend on the parent chain, so they must be read while the old parent is still
    // linked.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = mOwner.ActiveInHierarchy();
    const int scene = mOwner.SceneHandle();
    DetachFromParent();
    mParent = parent;
    if (parent != nullptr) {
        parent->mChildren.push_back(this);
    } else {
        // Only a root's scene is read; a detached object stays in the scene it was in.
        mOwner.mScene = scene;
    }
    // MarkDirty returns at once when the flag is already set, so it is cleared first to make sure
    // that the new parent invalidates the whole subtree.
    mWorldDirty = false;
    MarkDirty();
    if (worldPositionStays) {
        const glm::vec3 hint = mLocalEulerHint;
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale: world 6 under a parent of 2 becomes local 3. An axis
        // where the parent's scale is 0 keeps the world value, which avoids a division by zero.
        for (int i = 0; i < 3; ++i) {
            mLocalScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
        if (parent == nullptr) {
            mLocalEulerHint = hint;
            mHasEulerHint = false;
        }
        MarkDirty();
    }
    mOwner.OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (mParent == nullptr) return 0;
    const auto& siblings = mParent->mChildren;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The transform is removed first, so the clamp range counts only the others: among four siblings,
// index 10 becomes 3, the last place. A root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (mParent == nullptr) return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Descends one level per segment and takes the first child with that name, active or not. It does
// not go back: with two children named A, "A/B" looks only in the first. An empty path gives
// nullptr.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        const size_t slash = nameOrPath.find('/');
        const std::string_view name = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->mChildren) {
            if (child->mOwner.Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current); // our own child: safe to hand out
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->mParent != nullptr) t = t->mParent;
    return t;
}

// True for the transform itself as well, not only for those below other.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->mParent) {
        if (t == &other) return true;
    }
    return false;
}

} // namespace engine
