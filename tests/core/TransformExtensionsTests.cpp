/*
 * Checks the tag search on a small tree: root has the children first, second and third, and first
 * has the child grandchild. Tags change between lookups, so the answers show the search order.
 * Results are compared by address, so the very object must come back.
 */
#include "core/TransformExtensions.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

TEST(TransformExtensions, FindsTheFirstTaggedDescendantDepthFirst) {
    engine::TypeRegistry types;
    engine::Time time;
    engine::World world(types, time);
    engine::GameObject& root = world.CreateObject("root");
    root.SetTag("RoadRoot");
    engine::GameObject& first = world.CreateObject("first", &root.GetTransform());
    engine::GameObject& grandchild = world.CreateObject("grandchild", &first.GetTransform());
    engine::GameObject& second = world.CreateObject("second", &root.GetTransform());
    engine::GameObject& third = world.CreateObject("third", &root.GetTransform());
    grandchild.SetTag("SideCollider");
    second.SetTag("SideCollider");
    third.SetTag("Other");
    third.SetActive(false);

    // The search goes down into first before it reaches second, so grandchild wins although second
    // carries the same tag one level higher.
    EXPECT_EQ(TransformExtensions::FindChildWithTag(root.GetTransform(), "SideCollider"), &grandchild);
    first.SetTag("SideCollider");
    EXPECT_EQ(TransformExtensions::FindChildWithTag(root.GetTransform(), "SideCollider"), &first)
        << "a child is checked before its own children";
    EXPECT_EQ(TransformExtensions::FindChildWithTag(root.GetTransform(), "Other"), &third) << "inactive ones count";
    EXPECT_EQ(TransformExtensions::FindChildWithTag(root.GetTransform(), "RoadRoot"), nullptr) << "not the root itself";
    EXPECT_EQ(TransformExtensions::FindChildWithTag(second.GetTransform(), "SideCollider"), nullptr);
}
