/*
 * Runs the physics components inside a real scene world, frame by frame, and checks what gameplay
 * code would see: transforms, contact messages and query answers. The fixture ties a type
 * registry, a clock, a world and its physics together, and each test builds a small scene in it.
 * Contact calls go into a recorder component, whose log the tests read after stepping. Many checks
 * come directly after a setter with no frame between, which pins down what must take effect at
 * once and what may wait for the next step. Expected heights follow from the shapes, since the
 * shared ground has its top at y = 0.
 */
#include "engine/components/PhysicsScene.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/components/CharacterJoint.h"
#include "engine/components/Collision.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Close to a sixtieth of a second, so 60 frames make about one second of simulation.
constexpr double kFrame = 0.0166667;

// Writes down every contact call it gets.
class ContactRecorder : public Component {
public:
    // Trigger calls fill in just Kind and Other, because they carry a collider and no contact
    // data; the remaining fields then keep their defaults.
    struct Entry {
        std::string Kind;
        std::string Other;     // the other collider's object
        std::string OtherBody; // the other body's object, or ""
        glm::vec3 Normal{0.0f};
        glm::vec3 Impulse{0.0f};
        size_t Points = 0;
    };
    // In order of arrival. Pointers from First point into this vector, so a later push_back can
    // invalidate them; read them before running more frames.
    std::vector<Entry> Log;

    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Log.push_back({"TriggerEnter", other.GetGameObject().Name()}); }
    void OnTriggerStay(Collider& other) override { Log.push_back({"TriggerStay", other.GetGameObject().Name()}); }
    void OnTriggerExit(Collider& other) override { Log.push_back({"TriggerExit", other.GetGameObject().Name()}); }

    // Gives the earliest entry of that kind, or null if there was none, so callers assert on the
    // pointer before reading through it.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : Log) {
            if (e.Kind == kind) return &e;
        }
        return nullptr;
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : Log) n += e.Kind == kind ? 1 : 0;
        return n;
    }

private:
    // Copies names and numbers out of the collision during the call, so an entry stays readable
    // after the other object is destroyed. With no contact points the normal stays zero and Points
    // is 0; with several, the first one's normal stands for all.
    void Note(const char* kind, const Collision& c) {
        // The other side may have no body, as with the static ground, so the body object is tested
        // for null before its name is read.
        Entry e{kind, c.OtherObject->Name(), c.OtherBodyObject ? c.OtherBodyObject->Name() : ""};
        if (!c.Contacts.empty()) e.Normal = c.Contacts[0].Normal;
        e.Impulse = c.Impulse;
        e.Points = c.Contacts.size();
        Log.push_back(e);
    }
};

// Member order matters: the world is built from types and time, and physics from the world.
// Destruction runs in reverse, so physics goes before the world it was built on.
struct PhysicsSceneFixture : ::testing::Test {
    TypeRegistry types;
    Time time;
    World world{types, time};
    Physics physics{world};

    // Registration happens before any test body runs, so the component types are known by the time
    // objects are created.
    PhysicsSceneFixture() { RegisterPhysicsComponents(types); }

    // The box is 1 high and centred at y = -0.5, which puts its top face at y = 0. It gets no
    // Rigidbody and so stays static. A resting object's height is then the distance from its
    // centre to its underside.
    GameObject& Ground(int layer = 0) {
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(layer);
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return ground;
    }
    // The sphere keeps its default radius of 0.5, so a ball at rest on the ground has its centre
    // at y = 0.5.
    GameObject& Ball(const std::string& name, const glm::vec3& position, int layer = 0) {
        GameObject& ball = world.CreateObject(name);
        ball.SetLayer(layer);
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>();
        return ball;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

TEST_F(PhysicsSceneFixture, ContactsReachBothObjectsWithNormalsTowardTheReceiver) {
    auto* groundLog = Ground().AddComponent<ContactRecorder>();
    auto* ballLog = Ball("Ball", {0, 2, 0}).AddComponent<ContactRecorder>();
    // The ball's underside starts 1.5 above the ground. With gravity near 9.8 the fall takes about
    // 0.55 s, or 33 frames, which leaves some 27 frames of resting contact for the Stay count
    // below.
    Frames(60);
    const auto* ballHit = ballLog->First("CollisionEnter");
    const auto* groundHit = groundLog->First("CollisionEnter");
    ASSERT_NE(ballHit, nullptr);
    ASSERT_NE(groundHit, nullptr);
    EXPECT_EQ(ballHit->Other, "Ground");
    // The ground has a collider but no Rigidbody, so the ball is told of a collider's object and
    // no body object.
    EXPECT_EQ(ballHit->OtherBody, "");
    EXPECT_EQ(groundHit->Other, "Ball");
    EXPECT_EQ(groundHit->OtherBody, "Ball");
    EXPECT_GT(ballHit->Points, 0u);
    EXPECT_NEAR(ballHit->Normal.y, 1.0f, 1e-3f) << "from the ground up toward the ball";
    EXPECT_NEAR(groundHit->Normal.y, -1.0f, 1e-3f);
    // The impulse is the push the receiver gave the other: the ground pushed the ball up.
    EXPECT_GT(groundHit->Impulse.y, 0.5f);
    // Both sides report the same push with opposite signs, just as their normals are opposite.
    EXPECT_LT(ballHit->Impulse.y, -0.5f);
    EXPECT_GT(ballLog->Count("CollisionStay"), 10);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
}

TEST_F(PhysicsSceneFixture, BodyPoseIsWrittenBackAndATransformMoveTeleports) {
    Ground();
    GameObject& box = world.CreateObject("Box");
    box.GetTransform().SetPosition({0, 5, 0});
    auto* body = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    Frames(10);
    EXPECT_LT(box.GetTransform().Position().y, 5.0f);
    // Compared exactly: the transform is given the body's own position after the step, not a value
    // worked out separately.
    EXPECT_EQ(box.GetTransform().Position(), body->Position());
    const float fallSpeed = body->Velocity().y;
    EXPECT_LT(fallSpeed, -1.0f);
    // The move is made between frames on an object that physics is driving. The next step has to
    // take the new pose over instead of overwriting it with the simulated one.
    box.GetTransform().SetPosition({10, 8, 0});
    world.Frame(kFrame);
    EXPECT_NEAR(box.GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_GT(box.GetTransform().Position().y, 7.5f);
    // One more frame of gravity on top of the kept speed gives a faster fall. Had the teleport
    // cleared the velocity, a single frame would yield only about -0.16 and this would fail.
    EXPECT_LT(body->Velocity().y, fallSpeed) << "a teleport keeps the velocity";
    // The box must drop 7.5 units and settle. With gravity near 9.8 that takes about 65 frames,
    // and x = 10 is still over the ground, which reaches to x = 20.
    Frames(120);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsSceneFixture, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    GameObject& pusher = world.CreateObject("Pusher");
    pusher.GetTransform().SetPosition({-3, 0.5f, 0});
    auto* body = pusher.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    pusher.AddComponent<BoxCollider>();
    GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    Frames(5);
    for (int i = 0; i < 60; ++i) {
        // 60 moves of 0.05 carry the pusher from x = -3 to x = 0. Both boxes are 1 wide, so its
        // front face meets the crate when its centre is at x = -1, after about 40 moves.
        pusher.GetTransform().Translate({0.05f, 0, 0}, Space::World);
        world.Frame(kFrame);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.0f, 1e-3f);
    // The pusher's front face ends at x = 0.5, so a crate pushed flush ahead of it has its centre
    // near 1.0. The limit of 0.8 leaves room for some overlap.
    EXPECT_GT(crate.GetTransform().Position().x, 0.8f);
}

TEST_F(PhysicsSceneFixture, ChildCollidersRideOnTheBodyAndMessagesReachBothObjects) {
    Ground();
    GameObject& root = world.CreateObject("Runner");
    root.GetTransform().SetPosition({0, 3, 0});
    auto* body = root.AddComponent<Rigidbody>();
    auto* rootLog = root.AddComponent<ContactRecorder>();
    // The foot has a collider but no Rigidbody of its own, so it attaches to the body found on its
    // parent.
    GameObject& foot = world.CreateObject("Foot", &root.GetTransform());
    foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
    auto* footCollider = foot.AddComponent<SphereCollider>();
    footCollider->SetRadius(0.25f);
    auto* footLog = foot.AddComponent<ContactRecorder>();
    // The attachment is already known before the first frame runs.
    EXPECT_EQ(footCollider->AttachedRigidbody(), body);
    Frames(90);
    // The collider's own object and the body's object each hear of the landing, though only the
    // foot has a shape.
    EXPECT_NE(footLog->First("CollisionEnter"), nullptr);
    EXPECT_NE(rootLog->First("CollisionEnter"), nullptr);
    // The foot's centre hangs 0.5 below the root and its radius is 0.25, so the root comes to rest
    // at 0.75.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.75f, 0.05f);
    // Without its body the collider stays where it is, static.
    body->SetEnabled(false);
    // Switching the body off and on changes the attachment immediately, with no frame between.
    EXPECT_EQ(footCollider->AttachedRigidbody(), nullptr);
    body->SetEnabled(true);
    EXPECT_EQ(footCollider->AttachedRigidbody(), body);
}

TEST_F(PhysicsSceneFixture, TriggerEnterAndExitWhenTheOtherColliderIsDisabledOrDestroyed) {
    GameObject& zone = world.CreateObject("Zone");
    auto* zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider->SetIsTrigger(true);
    zoneCollider->SetSize({4, 4, 4});
    auto* zoneLog = zone.AddComponent<ContactRecorder>();
    GameObject& a = Ball("A", {0, 0, 0});
    GameObject& b = Ball("B", {1, 0, 0});
    // Without gravity both balls stay inside the zone, which spans -2 to 2 on each axis, so an
    // exit can come only from the disabling or the destruction below.
    a.GetComponent<Rigidbody>()->SetUseGravity(false);
    b.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* aLog = a.AddComponent<ContactRecorder>();
    world.Frame(kFrame);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
    // The zone is the one trigger A overlaps. Ball B is an ordinary collider, so touching it adds
    // no trigger entry.
    EXPECT_EQ(aLog->Count("TriggerEnter"), 1);
    a.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1) << "at once";
    EXPECT_EQ(aLog->Count("TriggerExit"), 1) << "its object is still active";
    world.Destroy(b);
    world.Frame(kFrame); // destruction happens at the end of this frame
    // One exit for each ball: A's from the disabling and B's from the destruction. Neither is
    // reported twice.
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);
    EXPECT_EQ(zoneLog->Log.back().Other, "B");
}

TEST_F(PhysicsSceneFixture, TurningKinematicEndsTriggerContacts) {
    GameObject& zone = world.CreateObject("Hole");
    auto* trigger = zone.AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    auto* zoneLog = zone.AddComponent<ContactRecorder>();
    GameObject& runner = Ball("Runner", {0, 0, 0});
    auto* body = runner.GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    world.Frame(kFrame);
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // The runner does not move, so only the change of body type can end the contact. The zone has
    // no Rigidbody, and a kinematic body against a static trigger does not count as a pair here.
    // The exit arrives with the next frame, not inside the call.
    body->SetIsKinematic(true);
    world.Frame(kFrame);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

TEST_F(PhysicsSceneFixture, GameObjectLayerDrivesTheMatrix) {
    Ground(23);
    GameObject& runner = Ball("Runner", {0, 0.5f, 0}, 11);
    Frames(20);
    EXPECT_NEAR(runner.GetTransform().Position().y, 0.5f, 0.05f);
    // The ball is already resting on the ground, so the new rule has to reach an existing contact
    // and let the ball fall through.
    physics.IgnoreLayerCollision(11, 23, true);
    Frames(30);
    EXPECT_LT(runner.GetTransform().Position().y, 0.0f);
    // The first pair collides again before the second half. If the ball still counted as layer 11
    // it would stay on the ground, so falling proves that its new layer is the one in use.
    physics.IgnoreLayerCollision(11, 23, false);
    runner.GetTransform().SetPosition({0, 0.5f, 0});
    // Clears the speed gained in the first fall, so the second half starts from rest.
    runner.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    runner.SetLayer(8); // a layer change at run time counts from the next step
    physics.IgnoreLayerCollision(8, 23, true);
    Frames(30);
    EXPECT_LT(runner.GetTransform().Position().y, 0.0f);
}

// No frame runs before these queries, so colliders must be found as soon as they have been added.
TEST_F(PhysicsSceneFixture, QueriesAnswerWithComponents) {
    GameObject& ground = Ground(23);
    GameObject& ball = Ball("Ball", {0, 3, 0}, 8);
    GameObject& sensor = world.CreateObject("Sensor");
    sensor.GetTransform().SetPosition({0, 6, 0});
    sensor.AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* body = ball.GetComponent<Rigidbody>();
    RaycastHit hit;
    // The sensor at y = 6 is nearer but is passed over, being a trigger and also outside the mask.
    // The ball's top at 3 + 0.5 = 3.5 is the next surface down.
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit, 30, (1u << 8) | (1u << 23), QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.Body, body);
    EXPECT_EQ(&hit.GetTransform(), &ball.GetTransform());
    EXPECT_NEAR(hit.Point.y, 3.5f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit, 30, 1u << 23, QueryTriggers::Ignore));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), &ground);
    // With the default arguments triggers and every layer here take part, so the same ray now
    // stops at the sensor.
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), &sensor);

    std::vector<Collider*> near;
    EXPECT_EQ(physics.OverlapSphere({0, 3, 0}, 1.0f, near, 1u << 8), 1);
    EXPECT_EQ(near[0]->AttachedRigidbody(), body);
    std::vector<RaycastHit> swept;
    // The sphere sweeps its centre from y = 3 to y = 8. It begins overlapping the ball, which
    // still counts as a hit, and reaches the sensor at 6. Its underside starts at y = 2, clear of
    // the ground.
    EXPECT_EQ(physics.SphereCastAll({0, 3, 0}, 1.0f, {0, 1, 0}, swept, 5), 2) << "the ball it starts in, then the sensor";
    // An array with one slot can report one collider, so the order of results decides which. The
    // ground's centre is 0.5 from the query's centre and the ball's is 3 away.
    Collider* buffer[1] = {};
    EXPECT_EQ(physics.OverlapBox({0, 0, 0}, {20, 5, 20}, buffer), 1);
    EXPECT_EQ(&buffer[0]->GetGameObject(), &ground) << "nearest centre first";
}

TEST_F(PhysicsSceneFixture, ScaleAndSizeChangesReshapeTheCollider) {
    GameObject& wall = world.CreateObject("Wall");
    auto* box = wall.AddComponent<BoxCollider>();
    EXPECT_NEAR(box->GetBounds().Extents().x, 0.5f, 1e-3f);
    box->SetSize({4, 1, 1});
    EXPECT_NEAR(box->GetBounds().Extents().x, 2.0f, 1e-3f);
    wall.GetTransform().SetLocalScale({2, 1, 1});
    // Changes made through the collider show in its bounds at once, but a scale set on the
    // transform is read here only after a frame. Half of size 4 times scale 2 gives 4.
    world.Frame(kFrame);
    EXPECT_NEAR(box->GetBounds().Extents().x, 4.0f, 1e-3f);
    box->SetCenter({1, 0, 0});
    // The centre is a local offset, so it is scaled too: 1 times 2 gives 2.
    EXPECT_NEAR(box->GetBounds().Center().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsSceneFixture, CharacterJointKeepsARagdollLimbOnItsParent) {
    GameObject& pelvis = world.CreateObject("Pelvis");
    pelvis.GetTransform().SetPosition({0, 3, 0});
    auto* pelvisBody = pelvis.AddComponent<Rigidbody>();
    pelvisBody->SetIsKinematic(true);
    pelvis.AddComponent<BoxCollider>()->SetSize({0.4f, 0.3f, 0.3f});
    GameObject& leg = world.CreateObject("Leg", &pelvis.GetTransform());
    leg.GetTransform().SetLocalPosition({0, -0.6f, 0});
    // Added before the leg has its own Rigidbody, so the joint must cope with its body arriving
    // later; IsMade below confirms that it did.
    auto* joint = leg.AddComponent<CharacterJoint>();
    joint->ConnectedBody = pelvisBody;
    joint->Anchor = {0, 0.4f, 0};
    leg.AddComponent<Rigidbody>();
    auto* capsule = leg.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.1f);
    capsule->SetHeight(0.8f);
    Frames(120);
    EXPECT_TRUE(joint->IsMade());
    // The leg starts at y = 3 - 0.6 = 2.4, so its anchor 0.4 above that sits at 2.8. The kinematic
    // pelvis does not fall, and without a joint the leg would drop far away in these two seconds,
    // as there is no ground.
    const glm::vec3 top = leg.GetTransform().TransformPoint({0, 0.4f, 0});
    EXPECT_LT(glm::length(top - glm::vec3(0, 2.8f, 0)), 0.03f);
}

TEST_F(PhysicsSceneFixture, StaticMeshColliderHoldsABall) {
    GameObject& floor = world.CreateObject("Floor");
    // A flat 10 by 10 square at y = 0 made of two triangles. The index order makes both face up:
    // for the first, the edge from 0 to 2 crossed with the edge from 0 to 1 points along +y.
    floor.AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    GameObject& ball = Ball("Ball", {0, 2, 0});
    // Long enough for the fall of 1.5 and for settling. A ball that slipped through a sheet with
    // no thickness would be far below by then.
    Frames(90);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace engine
