/*
 * Checks that a field list declared by a base struct works on objects of a derived type, even when
 * the base lies at a non-zero offset. Each DeclareFields adds its bases' fields and then its own,
 * so the order of those calls becomes the order of the names. Reads and writes then go through
 * ReadFields and WriteFields, or through a single FieldInfo and a void pointer. The padding
 * structs hold known values that would reveal access at the wrong offset.
 */
#include "engine/assets/FieldSet.h"

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.h"

namespace fieldset_test {

// Puts something in front of the bases below, so that a base does not sit at offset 0 and a
// wrong void* conversion would read the wrong bytes.
struct Padding {
    virtual ~Padding() = default;
    double Pad[4] = {1, 2, 3, 4};
};

struct MorePadding {
    virtual ~MorePadding() = default;
    int Extra[3] = {5, 6, 7};
};

struct Health {
    int Hp = 10;
    static void DeclareFields(engine::FieldSet<Health>& fields) { fields.Add("hp", &Health::Hp); }
};

// Padding comes first in the base list, so Health's members start after it and a Runner address is
// not a Health address.
struct Runner : Padding, Health {
    std::string Name = "runner";
    static void DeclareFields(engine::FieldSet<Runner>& fields) {
        // Passes a set for Runner where one for Health is declared, so the derived set must
        // convert to its base's set.
        Health::DeclareFields(fields);
        fields.Add("name", &Runner::Name);
    }
};

// Three levels, each with a plain (non-template) DeclareFields.
struct FastRunner : MorePadding, Runner {
    float Speed = 1.0f;
    static void DeclareFields(engine::FieldSet<FastRunner>& fields) {
        Runner::DeclareFields(fields);
        fields.Add("speed", &FastRunner::Speed);
    }
};

// A base whose DeclareFields is a template over the set, naming its members as &Base::Member.
struct Movable {
    float Drag = 0.5f;
    template <class Self>
    static void DeclareFields(engine::FieldSet<Self>& fields) {
        // The member pointer's type names Movable, not Self, so Add has to accept a pointer to a
        // base's member.
        fields.Add("drag", &Movable::Drag);
    }
};

struct Crate : Padding, Movable, Health {
    int Coins = 0;
    static void DeclareFields(engine::FieldSet<Crate>& fields) {
        Movable::DeclareFields(fields);
        fields.Inherit<Health>();  // the explicit spelling of Health::DeclareFields(fields)
        fields.Add("coins", &Crate::Coins);
    }
};

}  // namespace fieldset_test

namespace fieldset_test {
namespace {

using nlohmann::json;

// Returns names in declaration order, letting a test check both which fields exist and their
// sequence.
std::vector<std::string> Names(const engine::FieldSetBase& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields.Fields()) {
        names.push_back(field->Name());
    }
    return names;
}

TEST(FieldSetTests, BaseFieldsThroughADerivedSetReadAndWriteTheBasePart) {
    engine::LogCapture log;
    engine::LoadContext ctx;
    ctx.file = "runner.json";
    FastRunner runner;
    engine::ReadFields(json::parse(R"({"hp": 3, "name": "Zed", "speed": "fast"})"), runner, ctx);

    EXPECT_EQ(Names(engine::FieldsOf<FastRunner>()), (std::vector<std::string>{"hp", "name", "speed"}));
    EXPECT_EQ(runner.Hp, 3);
    EXPECT_EQ(runner.Name, "Zed");
    EXPECT_EQ(runner.Speed, 1.0f);
    // Padding values still in place show that the writes to hp and name did not land in a
    // neighbouring base.
    EXPECT_EQ(runner.Extra[0], 5);
    EXPECT_EQ(runner.Pad[3], 4.0);
    EXPECT_TRUE(log.Contains("Asset error: runner.json: field 'speed' has invalid value \"fast\"; keeping the default"));
    EXPECT_EQ(engine::WriteFields(runner), json::parse(R"({"hp": 3, "name": "Zed", "speed": 1.0})"));
}

TEST(FieldSetTests, TemplateBaseDeclarationsWorkToo) {
    engine::LoadContext ctx;
    Crate crate;
    engine::ReadFields(json::parse(R"({"drag": 2, "hp": 6, "coins": 4})"), crate, ctx);
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_EQ(crate.Drag, 2.0f);
    EXPECT_EQ(crate.Hp, 6);
    EXPECT_EQ(crate.Coins, 4);
    EXPECT_EQ(Names(engine::FieldsOf<Crate>()), (std::vector<std::string>{"drag", "hp", "coins"}));
}

TEST(FieldSetTests, FieldInfoIsUsableOnItsOwnThroughFindAndVoidPointers) {
    const engine::FieldSetBase& fields = engine::FieldsOf<Runner>();
    const engine::FieldInfo* hp = fields.Find("hp");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(fields.Find("nope"), nullptr);
    EXPECT_EQ(hp->MemberType(), std::type_index(typeid(int)));

    Runner runner;
    // The pointer must be the address of the whole Runner, the type whose set supplied the field.
    // Passing the address of its Health part would make the offset apply twice.
    void* object = &runner;
    engine::LogCapture log;
    engine::LoadContext ctx;
    ctx.file = "f.json";
    // Stands for an enclosing record: the field appends its own name while it reads, giving
    // objects[2].hp, and restores the prefix afterwards.
    ctx.fieldPath = "objects[2]";
    EXPECT_TRUE(hp->Read(object, json(8), ctx));
    EXPECT_EQ(runner.Hp, 8);
    EXPECT_FALSE(hp->Read(object, json("x"), ctx));
    // The failed read keeps 8, the value from the read before, and does not return to the initial
    // 10.
    EXPECT_EQ(runner.Hp, 8);
    EXPECT_TRUE(log.ContainsPart("field 'objects[2].hp'"));
    EXPECT_EQ(ctx.fieldPath, "objects[2]");
    EXPECT_EQ(hp->Write(object), json(8));
}

TEST(FieldSetTests, ANonObjectRecordIsOneInvalidValue) {
    engine::LogCapture log;
    engine::LoadContext ctx;
    ctx.file = "r.json";
    Runner runner;
    engine::ReadFields(json::parse("[1, 2]"), runner, ctx);
    EXPECT_EQ(ctx.errors, 1);
    // No field has been entered when the record itself is rejected, so the path in the message is
    // empty.
    EXPECT_TRUE(log.Contains("Asset error: r.json: field '' has invalid value [1,2]; keeping the default"));
    EXPECT_EQ(runner.Hp, 10);
}

}  // namespace
}  // namespace fieldset_test
