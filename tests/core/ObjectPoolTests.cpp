/*
 * Exercises ObjectPool as its users do: objects are added from a template, handed out by
 * InstantiateObject and given back by calling DoDestroy on their poolable component. What a
 * release does depends on the recycle flag: a recycling pool takes the object back, a pool without
 * it lets the object be destroyed. The later tests cover objects that outlive their pool, a
 * container that is destroyed and a pool that is moved.
 */
#include "core/ObjectPool.h"

#include "PoolFixture.h"

#include <memory>

namespace {

using pooltest::CountingPoolable;
using pooltest::ParentOf;

class ObjectPoolTests : public pooltest::PoolFixture {};

TEST_F(ObjectPoolTests, RecyclingPoolDeactivatesReleasedObjectsAndHandsThemOutAgain) {
    engine::GameObject& container = Create("Container");
    ObjectPool pool(mWorld);
    pool.AddObjects("Objects/Crate", 2, &container.GetTransform(), false);
    pool.SetRecycle(true);
    ASSERT_EQ(pool.count(), 2);
    for (const auto& ref : pool.pool()) {
        EXPECT_EQ(ref->Name(), "Crate");
        EXPECT_FALSE(ref->ActiveSelf());
        EXPECT_EQ(ParentOf(*ref), &container);
    }

    // Taken before the hand-out, because InstantiateObject removes the object from the pool.
    engine::GameObject* first = pool.pool().front().Get();
    engine::GameObject* handed = pool.InstantiateObject("Objects/Crate");
    ASSERT_EQ(handed, first) << "the first kept object of that name";
    auto* poolable = handed->GetComponent<CountingPoolable>();
    EXPECT_EQ(poolable->resets, 1);
    EXPECT_FALSE(handed->ActiveSelf()) << "the caller activates it";
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(poolable->poolParent.Get(), &container);

    // The caller places it elsewhere and uses it; releasing brings it home, inactive.
    engine::GameObject& street = Create("Street");
    handed->GetTransform().SetParent(&street.GetTransform());
    handed->SetActive(true);
    poolable->DoDestroy();
    EXPECT_FALSE(handed->ActiveSelf());
    EXPECT_EQ(ParentOf(*handed), &container);
    EXPECT_EQ(pool.count(), 2);

    // A second release of the same object does not keep it twice.
    poolable->DoDestroy();
    EXPECT_EQ(pool.count(), 2);

    // Runs a frame so that a destruction deferred to the end of the frame would show up in the
    // check below.
    RunFrames(1);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(handed).Exists());
    EXPECT_EQ(pool.pool().back().Get(), handed) << "released objects queue behind the kept ones";
}

TEST_F(ObjectPoolTests, PreCreateOnlyPoolDestroysReleasedObjects) {
    engine::GameObject& container = Create("Container");
    ObjectPool pool(mWorld);
    pool.AddObjects("Objects/Crate", 2, &container.GetTransform(), true);
    ASSERT_FALSE(pool.recycle());

    engine::GameObject* handed = pool.InstantiateObject("Objects/Crate");
    ASSERT_NE(handed, nullptr);
    handed->SetActive(true);
    // A Ref can be asked whether the object still exists, which the raw pointer cannot once it has
    // been destroyed.
    engine::Ref<engine::GameObject> ref(handed);
    handed->GetComponent<CountingPoolable>()->DoDestroy();
    EXPECT_FALSE(ref.Exists()) << "destroyed, not kept";
    // Two were created and one handed out, so 1 remains; a pool that kept the object would report
    // 2.
    EXPECT_EQ(pool.count(), 1) << "the pool's count does not change";
    RunFrames(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(pool.count(), 1);
}

TEST_F(ObjectPoolTests, EmptyPoolMakesANewObjectThatItTakesBackLater) {
    engine::GameObject& container = Create("Container");
    ObjectPool pool(mWorld);
    // A count of 0 still gives the pool its parent, which is where the new copy below ends up.
    pool.AddObjects("Objects/Crate", 0, &container.GetTransform(), false);
    pool.SetRecycle(true);
    ASSERT_EQ(pool.count(), 0);

    engine::GameObject* made = pool.InstantiateObject("Objects/Crate");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Crate");
    EXPECT_EQ(ParentOf(*made), &container) << "new copies go under the pool's parent";
    auto* poolable = made->GetComponent<CountingPoolable>();
    EXPECT_EQ(poolable->resets, 0) << "a fresh copy is not reset";

    // The release puts the new copy into the pool, so the next request returns the same pointer
    // and resets it, bringing resets from 0 to 1.
    poolable->DoDestroy();
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(pool.InstantiateObject("Objects/Crate"), made);
    EXPECT_EQ(poolable->resets, 1);
}

TEST_F(ObjectPoolTests, TemplatesWithTheSameNameShareObjectsAndOthersDoNot) {
    engine::GameObject& container = Create("Container");
    ObjectPool pool(mWorld);
    pool.AddObjects("Objects/Crate", 1, &container.GetTransform(), false);
    pool.AddObjects("Objects/Barrel", 1, &container.GetTransform(), false);
    engine::GameObject* crate = pool.pool().front().Get();
    engine::GameObject* barrel = pool.pool().back().Get();

    // Objects are matched by the last part of the template path, so Props/Crate gets the object
    // made from Objects/Crate.
    EXPECT_EQ(pool.InstantiateObject("Props/Crate"), crate);
    EXPECT_EQ(pool.InstantiateObject("Objects/Barrel"), barrel);
    EXPECT_EQ(pool.count(), 0);
}

TEST_F(ObjectPoolTests, BadTemplatesAndLateReleasesAreHarmless) {
    ObjectPool pool(mWorld);
    EXPECT_EQ(pool.InstantiateObject("Objects/Missing"), nullptr);
    EXPECT_EQ(pool.AddObject("Objects/Missing", nullptr, false), nullptr);
    EXPECT_EQ(pool.count(), 0);

    // An object released after its pool is gone is only deactivated.
    engine::GameObject* orphan = nullptr;
    {
        // The inner scope destroys the pool while its object is still handed out.
        ObjectPool shortLived(mWorld);
        shortLived.SetRecycle(true);
        orphan = shortLived.InstantiateObject("Objects/Crate");
        ASSERT_NE(orphan, nullptr);
    }
    orphan->GetComponent<CountingPoolable>()->DoDestroy();
    EXPECT_FALSE(orphan->ActiveSelf());
    EXPECT_TRUE(engine::Ref<engine::GameObject>(orphan).Exists());

    // Kept objects destroyed with their container drop out of the count.
    engine::GameObject& container = Create("Container");
    ObjectPool kept(mWorld);
    kept.AddObjects("Objects/Crate", 3, &container.GetTransform(), false);
    // Destroying the container takes its three children with it, and the pool must leave the dead
    // objects out of its count.
    mWorld.Destroy(container);
    RunFrames(1);
    EXPECT_EQ(kept.count(), 0);
    ASSERT_NE(kept.InstantiateObject("Objects/Crate"), nullptr) << "a new copy, at the scene root";
}

TEST_F(ObjectPoolTests, MovedPoolStillTakesBackItsObjects) {
    engine::GameObject& container = Create("Container");
    auto pool = std::make_unique<ObjectPool>(mWorld);
    pool->AddObjects("Objects/Crate", 1, &container.GetTransform(), false);
    pool->SetRecycle(true);
    engine::GameObject* handed = pool->InstantiateObject("Objects/Crate");
    // The object was handed out before the move. Releasing it has to reach the new owner, even
    // after the old pool has been reset away.
    ObjectPool moved = std::move(*pool);
    pool.reset();
    handed->GetComponent<CountingPoolable>()->DoDestroy();
    EXPECT_EQ(moved.count(), 1);
}

} // namespace
