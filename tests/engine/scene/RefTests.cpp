/*
 * Checks that a Ref never leads to a freed or a different object. A Ref is resolved through the
 * object's id, a slot with a generation, so reusing the slot does not bring an old Ref back.
 * Destroy takes effect in two stages: Exists turns false at once, while Get keeps answering until
 * the frame has run.
 */
#include "SceneFixture.h"

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

class RefTest : public SceneTest {};

TEST_F(RefTest, DestroyedObjectAnswersUntilTheEndOfTheFrame) {
    GameObject& object = Create("A");
    Recorder& recorder = Add(object);
    Ref<GameObject> objectRef(&object);
    Ref<Recorder> componentRef(&recorder);
    Ref<Component> baseRef = componentRef;
    EXPECT_TRUE(objectRef.Exists());
    EXPECT_TRUE(baseRef.Exists());

    mWorld.Destroy(object);
    EXPECT_FALSE(objectRef.Exists());
    EXPECT_FALSE(componentRef.Exists()) << "its components go with it";
    EXPECT_EQ(objectRef.Get(), &object) << "still readable for the rest of the frame";
    EXPECT_EQ(componentRef->Name(), "A");
    // The bool test follows Get, not Exists, so code that must ignore objects about to go has to
    // ask Exists.
    EXPECT_TRUE(objectRef);

    RunFrames(1);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(baseRef.Get(), nullptr);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(objectRef.Exists());
}

TEST_F(RefTest, ReusedSlotDoesNotRevive) {
    Ref<GameObject> empty;
    Ref<GameObject> null(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(null.Exists());

    GameObject& first = Create("First");
    // The id is copied out because first is a dangling reference once the frame has run.
    const ObjectId oldId = first.Id();
    Ref<GameObject> oldRef(&first);
    mWorld.Destroy(first);
    RunFrames(1);

    GameObject& second = Create("Second");
    // Without reuse of the slot, the checks below would pass without testing the generation, so
    // the test stops here.
    ASSERT_EQ(second.Id().Slot, oldId.Slot) << "the freed slot is taken again";
    EXPECT_NE(second.Id().Generation, oldId.Generation);
    EXPECT_EQ(oldRef.Get(), nullptr);
    EXPECT_FALSE(oldRef == &second);
    EXPECT_EQ(mWorld.Resolve(oldId), nullptr);
    EXPECT_EQ(Ref<GameObject>(&second).Get(), &second);
}

TEST_F(RefTest, RefsKeptAcrossARoutineWaitNeverReachFreedObjects) {
    // Run under ASan: a stale pointer here would be a use after free.
    std::vector<GameObject*> objects;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 64; ++i) {
        objects.push_back(&Create(Numbered("O", i)));
        Add<Host>(*objects.back());
        refs.emplace_back(objects.back());
    }
    Host& host = Add<Host>(Create("Owner"));
    // Starts at -1 so that a routine that never got past its waits cannot be mistaken for one that
    // found nothing.
    int alive = -1;
    int named = 0;
    struct Local {
        // The refs are taken by value, so the coroutine keeps its own copy across the waits. The
        // two counters are references and must outlive it.
        static Routine Check(std::vector<Ref<GameObject>> refs, int& alive, int& named) {
            co_await NextFrame();
            co_await NextFrame();
            alive = 0;
            for (const Ref<GameObject>& ref : refs) {
                if (GameObject* object = ref.Get()) {
                    ++alive;
                    named += object->Name().empty() ? 0 : 1;
                    if (Host* h = object->GetComponent<Host>()) named += h->Enabled() ? 0 : 1;
                }
            }
        }
    };
    host.StartRoutine(Local::Check(refs, alive, named));
    // Destroys the even indices, 32 of 64. If one of their refs reached a new object, alive would
    // rise above 32.
    for (size_t i = 0; i < objects.size(); i += 2) mWorld.Destroy(*objects[i]);
    RunFrames(1);
    // Slots of the freed objects are reused before the routine looks again.
    for (int i = 0; i < 32; ++i) Create(Numbered("New", i));
    RunFrames(1);
    EXPECT_EQ(alive, 32);
    // One point for each readable name, and one more for a disabled Host. Exactly 32 means that
    // the survivors all have names and none of their Hosts is disabled.
    EXPECT_EQ(named, 32);
}

} // namespace
} // namespace engine::test
