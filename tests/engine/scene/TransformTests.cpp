/*
 * Checks how transforms turn local position, rotation and scale into world poses and back, and how
 * reparenting and sibling order change the hierarchy. Make builds transforms on new game objects;
 * a test then sets values and compares the results with hand-worked numbers through Near and
 * SameRotation. The numbers rest on +z as forward, +y as up and a yaw of 90 turning +z to +x.
 * Several tests go on from the state their earlier lines left, so the order of steps matters.
 */
#include "SceneFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace glm {
// It sits in namespace glm so that argument-dependent lookup finds it from inside the GoogleTest
// templates that print values.
inline std::ostream& operator<<(std::ostream& out, const vec3& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm

namespace engine::test {
namespace {

constexpr float kEpsilon = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    if (glm::all(glm::epsilonEqual(actual, expected, kEpsilon))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}
// Same rotation: q and -q are the same one.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // Both quaternions must have unit length, as the dot product is then the cosine of half the
    // angle between them. The limit of 1e-4 lets differences of up to about 1.6 degrees pass.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) < kEpsilon) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

class TransformTest : public SceneTest {
public:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return Create(name, parent ? &parent->GetGameObject() : nullptr).GetTransform();
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform& parent = Make("P");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("C", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale({1, 3, 1});
    Transform& grandchild = Make("G", &child);
    grandchild.SetLocalPosition({0, 1, 0});

    // Yaw 90 turns +x to -z; the parent's scale doubles the offset.
    EXPECT_TRUE(Near(child.Position(), {10, 0, -2}));
    // The local offset of 1 along y is scaled by the child's 3 and the parent's 2, giving 6; the
    // child's own position adds (10, 0, -2).
    EXPECT_TRUE(Near(grandchild.Position(), {10, 6, -2}));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 6, 2}));
    EXPECT_TRUE(SameRotation(grandchild.Rotation(), Transform::EulerToQuat({0, 90, 0})));
    EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));

    // Moving the parent moves the cached world pose of every descendant.
    parent.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(grandchild.Position(), {0, 6, -2}));
    // A world position has to be converted through the child's pose. The child is at (0, 0, -2),
    // so the offset (1, 1, 3) turns back to (-3, 1, 1) and divides by the scale (2, 6, 2) to a
    // local (-1.5, 0.167, 0.5).
    grandchild.SetPosition({1, 1, 1});
    EXPECT_TRUE(Near(grandchild.Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(child.InverseTransformPoint(grandchild.Position()), grandchild.LocalPosition()));
    EXPECT_TRUE(Near(child.TransformPoint(grandchild.LocalPosition()), {1, 1, 1}));
}

TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
    const std::vector<glm::vec3> cases = {
        {10, 370, -20}, {0, 0, 0}, {-90, 45, 180}, {720, -30.5f, 359.9f}, {89.9f, 0, 0}, {0, 180, 0},
    };
    for (const glm::vec3& angles : cases) {
        Transform& root = Make("R");
        root.SetLocalEulerAngles(angles);
        // Exact equality, not Near: the angles must come back as they were set, such as 370 and
        // not 10, which a conversion from the quaternion could not give.
        EXPECT_EQ(root.LocalEulerAngles(), angles) << angles;
        EXPECT_EQ(root.EulerAngles(), angles) << angles;
        EXPECT_TRUE(SameRotation(root.LocalRotation(), Transform::EulerToQuat(angles))) << angles;
        // Through the quaternion the same rotation comes back, in [0, 360).
        const glm::vec3 wrapped = Transform::QuatToEuler(root.LocalRotation());
        // Rotations are compared instead of angles because one rotation has several Euler triples;
        // at a pitch of -90, yaw and roll turn about the same axis and only their combination is
        // fixed.
        EXPECT_TRUE(SameRotation(Transform::EulerToQuat(wrapped), root.LocalRotation())) << angles;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(wrapped[i], 0.0f);
            EXPECT_LT(wrapped[i], 360.0f);
        }
    }
    Transform& t = Make("T");
    t.SetLocalEulerAngles({10, 30, -20});
    EXPECT_TRUE(Near(Transform::QuatToEuler(t.LocalRotation()), {10, 30, 340}));
    // Setting a quaternion must replace the angles kept from the earlier call; otherwise (10, 30,
    // -20) would be read back.
    t.SetLocalRotation(Transform::EulerToQuat({0, 45, 0}));
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 45, 0}));
}

TEST_F(TransformTest, DirectionsIgnoreScaleAndPosition) {
    Transform& parent = Make("P");
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({5, 5, 5});
    parent.SetLocalPosition({3, 4, 5});
    Transform& child = Make("C", &parent);
    child.SetLocalEulerAngles({-90, 0, 0}); // pitch up: forward becomes up before the yaw
    struct Case {
        Transform* t;
        glm::vec3 local;
        glm::vec3 world;
    };
    // The vector of length 2 shows that length is kept, not normalised. For the child, up first
    // pitches to -z and the parent's yaw then takes it to -x.
    const std::vector<Case> cases = {
        {&parent, {0, 0, 1}, {1, 0, 0}},
        {&parent, {1, 0, 0}, {0, 0, -1}},
        {&parent, {0, 2, 0}, {0, 2, 0}},
        {&child, {0, 0, 1}, {0, 1, 0}},
        {&child, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.t->TransformDirection(c.local), c.world)) << c.local;
        EXPECT_TRUE(Near(c.t->InverseTransformDirection(c.world), c.local)) << c.local;
    }
    EXPECT_TRUE(Near(parent.TransformVector({0, 0, 1}), {5, 0, 0})) << "vectors do scale";
}

TEST_F(TransformTest, MovingAndTurning) {
    Transform& t = Make("T");
    t.SetPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(t.Position(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0})) << "the rotation turns with the position";

    t.LookAt({0, 0, 5});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    // The argument is a point, not a direction: from (0, 0, -1) the offset is (3, 0, 0), which
    // gives an exact +x.
    t.LookAt({3, 0, -1});
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));

    t.Translate({0, 0, 2}); // along its own forward
    EXPECT_TRUE(Near(t.Position(), {2, 0, -1}));
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.Position(), {2, 0, 1}));
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    struct Case {
        bool worldPositionStays;
        glm::vec3 localPosition;
        glm::vec3 worldPosition;
    };
    // With the world pose kept, the offset (1, 0, 0) turns back to (0, 0, 1) and halves to 0.5.
    // With the local values kept, 11 doubles to 22 and turns to -z, giving (10, 0, -22).
    const std::vector<Case> cases = {
        // Parent at (10, 0, 0), yaw 90, scale 2; child at world (11, 0, 0) before the move.
        {true, {0, 0, 0.5f}, {11, 0, 0}},
        {false, {11, 0, 0}, {10, 0, -22}},
    };
    for (const Case& c : cases) {
        Transform& parent = Make("P");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale({2, 2, 2});
        Transform& child = Make("C");
        child.SetLocalPosition({11, 0, 0});
        child.SetLocalEulerAngles({0, 90, 0});
        child.SetLocalScale({4, 4, 4});
        child.SetParent(&parent, c.worldPositionStays);
        EXPECT_EQ(child.Parent(), &parent);
        EXPECT_TRUE(Near(child.LocalPosition(), c.localPosition)) << c.worldPositionStays;
        EXPECT_TRUE(Near(child.Position(), c.worldPosition)) << c.worldPositionStays;
        if (c.worldPositionStays) {
            EXPECT_TRUE(SameRotation(child.Rotation(), Transform::EulerToQuat({0, 90, 0})));
            EXPECT_TRUE(Near(child.LossyScale(), {4, 4, 4}));
            EXPECT_TRUE(Near(child.LocalScale(), {2, 2, 2}));
        } else {
            EXPECT_TRUE(SameRotation(child.Rotation(), Transform::EulerToQuat({0, 180, 0})));
            EXPECT_TRUE(Near(child.LocalScale(), {4, 4, 4}));
        }
        // Back to the root, keeping the world pose.
        const glm::vec3 world = child.Position();
        // The second argument is left out, so this also checks that keeping the world pose is the
        // default.
        child.SetParent(nullptr);
        EXPECT_EQ(child.Parent(), nullptr);
        EXPECT_TRUE(Near(child.Position(), world));
        EXPECT_TRUE(Near(child.LocalPosition(), world));
        EXPECT_EQ(mWorld.RootObjects().back(), &child.GetGameObject());
    }
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    // Either call would close a loop of parents, so both must leave the hierarchy as it was, with
    // A still listed once among the roots.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(c.Root(), &a);
    EXPECT_EQ(mWorld.RootObjects().size(), 1u);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& off = Create("Off", nullptr, false);
    GameObject& object = Create("O");
    Add(object);
    // Drops the lines from adding the recorder. No frame runs afterwards, so the two hooks
    // expected below must come from inside SetParent itself.
    Take();
    object.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(object.ActiveInHierarchy());
    object.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(object.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Lines{"O.OnDisable", "O.OnEnable"}));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    Transform& root = Make("Canvas");
    Transform& panel = Make("Panel", &root);
    Transform& first = Make("Button", &panel);
    Transform& second = Make("Label", &panel);
    Transform& third = Make("Icon", &panel);
    struct Case {
        const char* path;
        Transform* expected;
    };
    // Each path segment names a direct child of the one before, starting below the transform
    // itself, so "Label" alone finds nothing although it exists one level deeper.
    const std::vector<Case> cases = {
        {"Panel", &panel}, {"Panel/Label", &second}, {"Panel/Icon", &third},
        {"Label", nullptr}, {"Panel/Nope", nullptr},  {"Panel/Label/Deeper", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root.Find(c.path), c.expected) << c.path;
    EXPECT_EQ(mWorld.Find("Canvas/Panel/Icon"), &third.GetGameObject());

    EXPECT_EQ(panel.Children(), (std::vector<Transform*>{&first, &second, &third}));
    third.SetSiblingIndex(0);
    EXPECT_EQ(panel.Children(), (std::vector<Transform*>{&third, &first, &second}));
    EXPECT_EQ(first.GetSiblingIndex(), 1);
    third.SetAsLastSibling();
    EXPECT_EQ(panel.GetChild(2), &third);
    // An index past the end is clamped to the last place: first, second, third becomes second,
    // third, first.
    first.SetSiblingIndex(99);
    EXPECT_EQ(panel.Children(), (std::vector<Transform*>{&second, &third, &first}));
    first.SetParent(&root);
    first.SetParent(&panel);
    EXPECT_EQ(first.GetSiblingIndex(), 2) << "a new child goes last";
    EXPECT_EQ(panel.ChildCount(), 3);
}

} // namespace
} // namespace engine::test
