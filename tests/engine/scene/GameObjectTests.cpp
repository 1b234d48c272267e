/*
 * Checks how a GameObject delivers messages by name and how it finds components in its hierarchy.
 * Receivers write each call to the same hook log the life cycle tests use, so the order of
 * delivery can be read back with Take. The lookup tests share one fixed tree whose components
 * report their object's name, which turns a search result into a list of names. Both halves pin
 * the order of the walk and what happens at inactive objects.
 */
#include "SceneFixture.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Answers messages by name and logs "<object>.<method> <argument>".
class Receiver : public Component {
public:
    // Ties each message name to a member function. The parameter type of that function decides
    // which argument it can take.
    static void DeclareMethods(MethodSet<Receiver>& methods) {
        methods.Add("OnExplode", &Receiver::OnExplode)
            .Add("SetSpeed", &Receiver::SetSpeed)
            .Add("SetCount", &Receiver::SetCount)
            .Add("SetText", &Receiver::SetText);
    }
    void OnExplode() { Log("OnExplode"); }
    void SetSpeed(float speed) { Log("SetSpeed " + Format(speed)); }
    void SetCount(int count) { Log(Numbered("SetCount ", count)); }
    void SetText(const std::string& text) { Log("SetText " + text); }

protected:
    // Virtual so that a subclass can act on any message in one place, as the handlers all end
    // here.
    virtual void Log(const std::string& line) { GetWorld().Service<HookLog>()->Add(Name() + "." + line); }

private:
    static std::string Format(float value) {
        // to_string writes six decimals, so 2.5 is "2.500000" and is cut to "2.5". Zero becomes
        // "0." and then loses its dot. Zeros before the dot are kept because the search stops at
        // the dot.
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

// Another type answering one of the same names.
class OtherReceiver : public Component {
public:
    static void DeclareMethods(MethodSet<OtherReceiver>& methods) {
        methods.Add("OnExplode", &OtherReceiver::OnExplode);
    }
    void OnExplode() { GetWorld().Service<HookLog>()->Add(Name() + ".Other.OnExplode"); }
};

// Declares no methods, so it stands for a component that ignores messages, and it is an easy
// target for lookups.
class Marker : public Component {};

// An interface a component implements, looked up like a component type.
struct IDropTarget {
    virtual ~IDropTarget() = default;
    virtual bool CanDrop() const = 0;
};
class Ball : public Component, public IDropTarget {
public:
    bool CanDrop() const override { return true; }
};

class GameObjectTest : public SceneTest {};

TEST_F(GameObjectTest, SendMessageCallsEveryReceiverOfTheObject) {
    GameObject& object = Create("A");
    Add<Receiver>(object);
    Add<Marker>(object);
    Add<OtherReceiver>(object);
    // Captures the engine's log for the rest of the test, so a warning from any of the sends below
    // would be seen.
    LogCapture capture;
    object.SendMessage("OnExplode");
    EXPECT_EQ(Take(), (Lines{"A.OnExplode", "A.Other.OnExplode"}));

    GameObject& plain = Create("Plain");
    Add<Marker>(plain);
    plain.SendMessage("OnExplode");
    object.SendMessage("NoSuchMethod");
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(capture.Lines().empty()) << "no receiver is required, so none missing is reported";
}

TEST_F(GameObjectTest, OneArgumentMessages) {
    GameObject& object = Create("A");
    Add<Receiver>(object);
    struct Case {
        const char* method;
        MessageArg arg;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"SetSpeed", 2.5f, "A.SetSpeed 2.5"},
        {"SetCount", 7, "A.SetCount 7"},
        {"SetText", std::string("hello"), "A.SetText hello"},
        // An argument of another type gives the receiver its type's default.
        {"SetSpeed", 3, "A.SetSpeed 0"},
        {"SetCount", MessageArg{}, "A.SetCount 0"},
        {"OnExplode", 5, "A.OnExplode"},
    };
    // Nothing is converted: the int 3 sent to a float parameter arrives as 0, not 3. A method
    // without parameters is still called, and the argument is dropped.
    for (const Case& c : cases) {
        object.SendMessage(c.method, c.arg);
        EXPECT_EQ(Take(), (Lines{c.expected})) << c.method;
    }
}

TEST_F(GameObjectTest, MessagesFollowTheHierarchyAndSkipInactiveObjects) {
    GameObject& root = Create("Root");
    Add<Receiver>(root);
    GameObject& mid = Create("Mid", &root);
    Add<Marker>(mid);
    GameObject& leaf = Create("Leaf", &mid);
    Add<Receiver>(leaf);
    GameObject& off = Create("Off", &root, false);
    Add<Receiver>(off);
    GameObject& under = Create("Under", &off);
    Add<Receiver>(under);
    GameObject& last = Create("Last", &root);
    Add<Receiver>(last);

    // The walk starts at the object itself and goes up. Mid has no receiver, and that does not
    // stop it.
    leaf.SendMessageUpwards("OnExplode");
    EXPECT_EQ(Take(), (Lines{"Leaf.OnExplode", "Root.OnExplode"}));
    mid.SendMessageUpwards("SetCount", 2);
    EXPECT_EQ(Take(), (Lines{"Root.SetCount 2"}));

    off.SendMessage("OnExplode");
    // Under is active by its own flag, so its silence shows that the state of the whole chain
    // decides.
    under.SendMessage("OnExplode");
    EXPECT_TRUE(Take().empty()) << "an inactive object receives nothing";

    root.BroadcastMessage("OnExplode");
    // Depth first: Leaf, two levels down, answers before Last, a direct child. Off is skipped
    // together with everything below it.
    EXPECT_EQ(Take(), (Lines{"Root.OnExplode", "Leaf.OnExplode", "Last.OnExplode"}));
    off.BroadcastMessage("OnExplode");
    EXPECT_TRUE(Take().empty());
}

TEST_F(GameObjectTest, ReceiverThatDestroysItsObjectStillLetsTheParentsAnswer) {
    class Exploder : public Receiver {
    protected:
        // The base logs first, then the object is destroyed while the upward walk is still under
        // way. The walk must therefore still be able to find the parent afterwards.
        void Log(const std::string& line) override {
            Receiver::Log(line);
            GetWorld().Destroy(GetGameObject());
        }
    };
    mTypes.Register<Exploder, Receiver>("Exploder"); // so it answers with its base's methods
    GameObject& root = Create("Root");
    Add<Receiver>(root);
    GameObject& leaf = Create("Leaf", &root);
    Add<Exploder>(leaf);
    leaf.SendMessageUpwards("OnExplode");
    EXPECT_EQ(Take(), (Lines{"Leaf.OnExplode", "Root.OnExplode"}));
}

// Root{ A{ A1, A2 }, Off(inactive){ Off1 }, B }, each with a Marker.
class HierarchyTest : public GameObjectTest {
public:
    // Siblings keep the order in which they are created here, and the expected lists below rely on
    // it.
    HierarchyTest() {
        root = &Create("Root");
        a = &Create("A", root);
        a1 = &Create("A1", a);
        a2 = &Create("A2", a);
        off = &Create("Off", root, false);
        off1 = &Create("Off1", off);
        b = &Create("B", root);
        for (GameObject* o : {root, a, a1, a2, off, off1, b}) Add<Marker>(*o);
    }
    static std::vector<std::string> Names(const std::vector<Marker*>& markers) {
        std::vector<std::string> names;
        for (const Marker* m : markers) names.push_back(m->Name());
        return names;
    }
    // Plain pointers suffice because the world owns the objects and no test of this fixture
    // destroys one.
    GameObject* root;
    GameObject* a;
    GameObject* a1;
    GameObject* a2;
    GameObject* off;
    GameObject* off1;
    GameObject* b;
};

TEST_F(HierarchyTest, GetComponentsInChildrenIsDepthFirstPreOrder) {
    struct Case {
        GameObject* from;
        bool includeInactive;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {root, false, {"Root", "A", "A1", "A2", "B"}},
        {root, true, {"Root", "A", "A1", "A2", "Off", "Off1", "B"}},
        {a, false, {"A", "A1", "A2"}},
        {off, false, {}},
        {off, true, {"Off", "Off1"}},
    };
    // The object searched from is filtered like the others: starting at Off without
    // includeInactive finds nothing at all.
    for (const Case& c : cases) {
        std::vector<Marker*> found;
        c.from->GetComponentsInChildren(found, c.includeInactive);
        EXPECT_EQ(Names(found), c.expected) << c.from->Name() << " " << c.includeInactive;
    }
    Marker* leaf = a1->GetComponent<Marker>();
    // Root's children are A, Off, B. Moving A to index 1 gives Off, A, B, and A's subtree moves
    // with it.
    a->GetComponent<Marker>()->GetGameObject().GetTransform().SetSiblingIndex(1); // A after Off: order changes
    std::vector<Marker*> found;
    root->GetComponentsInChildren(found, true);
    EXPECT_EQ(Names(found), (Lines{"Root", "Off", "Off1", "A", "A1", "A2", "B"}));
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(a->GetComponentInChildren<Ball>(), nullptr);
    Add<Ball>(*a2);
    Add<Ball>(*b);
    EXPECT_EQ(root->GetComponentInChildren<Ball>(), a2->GetComponent<Ball>()) << "depth first, not breadth first";
    // The two Balls sit on A2 and B, neither of which is on the way from A1 up to Root.
    EXPECT_EQ(leaf->GetComponentInParent<Ball>(), nullptr);
}

TEST_F(HierarchyTest, GetComponentInParentSkipsInactiveUnlessAsked) {
    Ball& ballOnRoot = Add<Ball>(*root);
    Ball& ballOnOff = Add<Ball>(*off);
    EXPECT_EQ(a1->GetComponentInParent<Ball>(), &ballOnRoot);
    EXPECT_EQ(a1->GetComponent<Marker>()->GetComponentInParent<Ball>(), &ballOnRoot);
    // Off has a Ball and is nearer, but it is inactive, so the search goes on to Root.
    EXPECT_EQ(off1->GetComponentInParent<Ball>(), &ballOnRoot) << "the inactive objects of the chain are passed over";
    EXPECT_EQ(off1->GetComponentInParent<Ball>(true), &ballOnOff);
    EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Marker>()) << "the object itself comes first";
}

TEST_F(HierarchyTest, GetComponentByInterface) {
    Ball& ball = Add<Ball>(*a2);
    IDropTarget* receiver = a2->GetComponent<IDropTarget>();
    // Ball has two bases, so its IDropTarget part may lie at another address than the Ball. The
    // cast makes the test compare that exact part.
    ASSERT_EQ(receiver, static_cast<IDropTarget*>(&ball));
    EXPECT_TRUE(receiver->CanDrop());
    EXPECT_EQ(a1->GetComponent<IDropTarget>(), nullptr);
    std::vector<IDropTarget*> all;
    root->GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<IDropTarget*>{&ball}));
    std::vector<Component*> components;
    a2->GetComponents(components);
    // Asking for Component matches by base type and finds both the Marker and the Ball.
    EXPECT_EQ(components.size(), 2u);
}

TEST_F(HierarchyTest, SetLayerRecursivelyReachesInactiveDescendants) {
    root->SetLayerRecursively(8);
    for (GameObject* o : {root, a, a1, a2, off, off1, b}) EXPECT_EQ(o->Layer(), 8) << o->Name();
    // The plain setter stops at the object itself, so A1 keeps 8.
    a->SetLayer(3);
    EXPECT_EQ(a1->Layer(), 8);
}

} // namespace
} // namespace engine::test
