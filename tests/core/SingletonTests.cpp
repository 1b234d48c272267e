/*
 * Tests the two lifetimes a Singleton can have, chosen by its isPersistant flag. Among persistent
 * copies the first one wins, moves to the scene that survives loading, and later copies destroy
 * themselves. Among scene-bound copies the newest one wins. The fixture activates a manager only
 * after its flag is set, and runs a frame to let pending destruction finish.
 */
#include "core/Singleton.h"

#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct KeptManager : Singleton<KeptManager> {
    int created = 0;
    void OnSingletonCreate() override { ++created; }
};
struct SceneManagerLike : Singleton<SceneManagerLike> {};

class SingletonWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSingleton<KeptManager>(mTypes, "KeptManager");
        RegisterSingleton<SceneManagerLike>(mTypes, "SceneManagerLike");
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
    }

    template <class T>
    T& Make(bool persistent) {
        // The object starts inactive so that isPersistant is already set when activation decides
        // which copy wins.
        engine::GameObject& object = mWorld->CreateObject("manager", nullptr, false);
        T* manager = object.AddComponent<T>();
        manager->isPersistant = persistent;
        object.SetActive(true);
        return *manager;
    }
    void EndFrame() { mWorld->Frame(0.0166667); }

    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
};

} // namespace

TEST_F(SingletonWorld, ALaterPersistentCopyDestroysItselfAndTheFirstStays) {
    KeptManager& first = Make<KeptManager>(true);
    KeptManager& second = Make<KeptManager>(true);

    EXPECT_EQ(KeptManager::instance, &first);
    EXPECT_EQ(first.created, 1);
    // The rejected copy must not run its creation hook, or its set-up would happen twice.
    EXPECT_EQ(second.created, 0);
    EXPECT_TRUE(second.GetGameObject().IsDestroying());
    EXPECT_EQ(first.GetGameObject().SceneHandle(), engine::World::kDontDestroyScene);
    EndFrame();
    EXPECT_EQ(KeptManager::instance, &first);
    // Destruction is only marked at first; the second object leaves the count once a frame has
    // run.
    EXPECT_EQ(mWorld->ObjectCount(), 1);
}

TEST_F(SingletonWorld, TheNewestSceneCopyWinsAndAnyDestroyedCopyClearsInstance) {
    SceneManagerLike& older = Make<SceneManagerLike>(false);
    SceneManagerLike& newer = Make<SceneManagerLike>(false);
    EXPECT_EQ(SceneManagerLike::instance, &newer);
    EXPECT_NE(older.GetGameObject().SceneHandle(), engine::World::kDontDestroyScene);

    // Here instance names newer, so destroying older shows that the clearing does not ask which
    // copy it names.
    mWorld->Destroy(older.GetGameObject());
    EndFrame();
    EXPECT_EQ(SceneManagerLike::instance, nullptr) << "a scene-bound copy clears instance whichever copy it names";

    SceneManagerLike& third = Make<SceneManagerLike>(false);
    EXPECT_EQ(SceneManagerLike::instance, &third);
}

TEST_F(SingletonWorld, InstanceNeverOutlivesTheWorld) {
    Make<KeptManager>(true);
    Make<SceneManagerLike>(false);
    // The static instance pointers outlive the world, so tearing it down must clear both kinds,
    // persistent ones included.
    mWorld.reset();
    EXPECT_EQ(KeptManager::instance, nullptr);
    EXPECT_EQ(SceneManagerLike::instance, nullptr);
}
