#include "SceneFixture.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {
namespace {

class Named : public Component {
public:
    static constexpr const char* kTypeName = "Named";
    static void DeclareMethods(MethodSet<Named>& methods) { methods.Add("Hit", &Named::Hit); }
    void Hit() { ++Hits; }
    int Hits = 0;
};
// Inherits kTypeName from its base without meaning it as its own name.
class DerivedNamed : public Named {};

class TypeRegistryTest : public SceneTest {};

TEST_F(TypeRegistryTest, TypesAreFoundByNameAndByType) {
    const TypeInfo& info = mTypes.Register<Named>("Named");
    EXPECT_EQ(mTypes.Find("Named"), &info);
    EXPECT_EQ(mTypes.Get<Named>(), &info);
    EXPECT_EQ(mTypes.Find("Missing"), nullptr);
    EXPECT_NE(info.FindMethod("Hit"), nullptr);
    std::unique_ptr<Component> made = info.Create();
    EXPECT_NE(dynamic_cast<Named*>(made.get()), nullptr);

    const TypeInfo& derived = mTypes.Register<DerivedNamed, Named>("DerivedNamed");
    EXPECT_TRUE(derived.IsA(info));
    EXPECT_FALSE(info.IsA(derived));
    EXPECT_EQ(derived.FindMethod("Hit"), info.FindMethod("Hit"));
}

TEST_F(TypeRegistryTest, ADerivedTypeNeverTakesItsBasesName) {
    // Added without registering it first: it must not replace Named under the name "Named", or a
    // scene file naming "Named" would build the derived type.
    LogCapture capture;
    const TypeInfo& base = mTypes.GetOrRegister<Named>();
    Create("A").AddComponent<DerivedNamed>();
    EXPECT_EQ(mTypes.Find("Named"), &base);
    const TypeInfo* derived = mTypes.Get<DerivedNamed>();
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived, &base);
    EXPECT_TRUE(capture.Lines().empty()) << "an inherited name is not an error: the type is named by its C++ name";

    // Two types registered under one name explicitly: the first keeps it.
    mTypes.Register<Host>("Named");
    EXPECT_EQ(mTypes.Find("Named"), &base);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Component type name 'Named' is already taken by another type"));
}

TEST_F(TypeRegistryTest, HooksSkipTypesThatDoNotOverrideThem) {
    EXPECT_EQ(mTypes.GetOrRegister<Host>().Hooks(), 0u);
    const uint32_t hooks = mTypes.GetOrRegister<Recorder>().Hooks();
    EXPECT_EQ(hooks & (kHookUpdate | kHookFixedUpdate | kHookLateUpdate | kHookStart),
              kHookUpdate | kHookFixedUpdate | kHookLateUpdate | kHookStart);
    EXPECT_EQ(mTypes.GetOrRegister<SecondRecorder>().Hooks(), hooks) << "inherited overrides count";
}

} // namespace
} // namespace engine::test
