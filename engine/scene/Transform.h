#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one game object in its parent's space. Lives inside its GameObject.
// Axes: +x right, +y up, +z forward (the street runs along +z). Euler angles are degrees applied
// z, then x, then y; an angle set through the Euler setters reads back exactly as it was set.
class Transform {
public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return mOwner; }

    glm::vec3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& value);
    glm::quat LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The world scale, ignoring shear.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Rotation only: unaffected by scale and position.
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    // Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& LocalToWorldMatrix() const;
    // Moves on whenever the world pose may have changed (this transform or a parent), so caches of
    // world-space data know when to refresh.
    uint32_t WorldVersion() const { return mWorldVersion; }
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    Transform* Parent() const { return mParent; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept as they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const { return mChildren[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& Children() const { return mChildren; }
    // Room for this many children without growing: for objects that take pooled children while
    // the game runs (props put on placement markers), so re-parenting then allocates nothing.
    void ReserveChildren(int count) { mChildren.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    Transform* Root();
    bool IsChildOf(const Transform& other) const;

    // Converters shared with loaders and tests.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    // Angles in [0, 360).
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject& mOwner;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    // The Euler angles last set, so they read back as set (a quaternion has many Euler forms).
    glm::vec3 mLocalEulerHint{0.0f};
    bool mHasEulerHint = true;
    mutable glm::mat4 mWorldMatrix{1.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool mWorldDirty = true;
    uint32_t mWorldVersion = 1;
};

} // namespace engine
