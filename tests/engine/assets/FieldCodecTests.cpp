/*
 * Drives JSON through the field codecs into plain structs and back, checking values, error counts
 * and log lines. A struct lists its members in DeclareFields, ReadFields walks that list over a
 * JSON object, and a codec chosen by member type converts each value. GoodJson supplies one fully
 * valid record that the tests load whole, round-trip or break one field at a time. The LoadContext
 * carries the file name, current field path and error count through a read, while a LogCapture
 * made before the read collects the messages. A failed value must leave its target as it was, so
 * most checks compare against what the object held beforehand.
 */
#include "engine/assets/FieldCodec.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldSet.h"
#include "engine/log/LogCapture.h"

namespace codec_test {

// Has an EnumNames specialisation below, so its JSON form is a name; a number such as 7 is
// rejected.
enum class Mood { Calm, Angry };
// Has no EnumNames specialisation and is read as a number. The one-byte underlying type sets the
// range, which is why 256 must fail instead of wrapping to 0, the value of First.
enum class Plain : std::uint8_t { First, Second };

// Nested record whose defaults are non-zero and non-empty, so a key absent from the JSON can be
// told apart from a value that was cleared.
struct Inner {
    int Count = 1;
    std::string Label = "inner";

    static void DeclareFields(engine::FieldSet<Inner>& fields) {
        fields.Add("Count", &Inner::Count).Add("Label", &Inner::Label);
    }
};

// One field of every codec kind, each with a default that differs from the test's good value.
struct Everything {
    bool Flag = false;
    int Int = 0;
    std::int8_t Small = 0;
    std::uint16_t Unsigned = 0;
    std::int64_t Big = 0;
    float Float = 0.0f;
    double Double = 0.0;
    std::string Text = "default";
    Mood MoodValue = Mood::Calm;
    Plain PlainValue = Plain::First;
    glm::vec2 V2{0.0f};
    glm::vec3 V3{0.0f};
    glm::vec4 V4{0.0f};
    glm::ivec2 I2{0};
    glm::ivec3 I3{0};
    // This glm constructor takes w first, so this is the identity rotation.
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color Tint = engine::Color::White();
    // Starts non-empty so that replacing can be told from appending: loading [1, 2, 3] must give
    // exactly those three, not 9, 1, 2, 3.
    std::vector<int> List{9};
    std::vector<bool> Switches;
    std::array<float, 3> Triple{0.0f, 0.0f, 0.0f};
    std::optional<int> Maybe;
    std::map<std::string, int> Map;
    std::unordered_map<std::string, float> Weights;
    Inner Nested;
    std::vector<Inner> NestedList;
    engine::AssetRef<Inner> Ref;

    static void DeclareFields(engine::FieldSet<Everything>& fields) {
        fields.Add("Flag", &Everything::Flag)
            .Add("Int", &Everything::Int)
            .Add("Small", &Everything::Small)
            .Add("Unsigned", &Everything::Unsigned)
            .Add("Big", &Everything::Big)
            .Add("Float", &Everything::Float)
            .Add("Double", &Everything::Double)
            .Add("Text", &Everything::Text)
            .Add("MoodValue", &Everything::MoodValue)
            .Add("PlainValue", &Everything::PlainValue)
            .Add("V2", &Everything::V2)
            .Add("V3", &Everything::V3)
            .Add("V4", &Everything::V4)
            .Add("I2", &Everything::I2)
            .Add("I3", &Everything::I3)
            .Add("Rotation", &Everything::Rotation)
            .Add("Tint", &Everything::Tint)
            .Add("List", &Everything::List)
            .Add("Switches", &Everything::Switches)
            .Add("Triple", &Everything::Triple)
            .Add("Maybe", &Everything::Maybe)
            .Add("Map", &Everything::Map)
            .Add("Weights", &Everything::Weights)
            .Add("Nested", &Everything::Nested)
            .Add("NestedList", &Everything::NestedList)
            .Add("Ref", &Everything::Ref);
    }
};

// Remembers where it was read to, as the scene's reference fields do for their later fix-up.
struct Tracked {
    int Value = 0;
};

// Puts Tracked in the three kinds of container whose elements are built during reading, so the
// address test can cover each of them.
struct Holder {
    std::vector<Tracked> List;
    std::optional<Tracked> Maybe;
    std::map<std::string, Tracked> Map;

    static void DeclareFields(engine::FieldSet<Holder>& fields) {
        fields.Add("List", &Holder::List).Add("Maybe", &Holder::Maybe).Add("Map", &Holder::Map);
    }
};

}  // namespace codec_test

// Must be visible before any code instantiates the codec for Tracked, which is why it stands ahead
// of the tests. Its struct is declared above because the specialisation names it.
template <>
struct engine::FieldCodec<codec_test::Tracked> {
    // Precondition: ctx.user points to a vector of const Tracked pointers. The cast is unchecked,
    // so a Holder must not be read with a context that leaves user unset.
    static bool Read(const nlohmann::json& value, codec_test::Tracked& out, engine::LoadContext& ctx) {
        if (!value.is_number_integer()) {
            return false;
        }
        out.Value = value.get<int>();
        // Reached only after the type check, so rejected elements leave no address behind and the
        // list holds accepted ones in reading order.
        static_cast<std::vector<const codec_test::Tracked*>*>(ctx.user)->push_back(&out);
        return true;
    }
    static nlohmann::json Write(const codec_test::Tracked& value) { return value.Value; }
};

// Supplies the text for both directions: "Angry" in JSON reads as Mood::Angry, and writing gives
// the same text back.
template <>
struct engine::EnumNames<codec_test::Mood> {
    static constexpr engine::EnumEntry<codec_test::Mood> kEntries[] = {{"Calm", codec_test::Mood::Calm},
                                                                        {"Angry", codec_test::Mood::Angry}};
};

namespace codec_test {
namespace {

using nlohmann::json;

// Valid values picked near the edges. Int is 7.0, a float with no fraction; Small and Unsigned sit
// at the limits of their types; Big is -(2^53 + 1), which a double cannot hold, so a detour
// through floating point would change it. V3 leaves out y and Nested leaves out Label to show that
// partial objects keep the remaining defaults. The two leading keys match no declared field and
// must cause no error.
json GoodJson() {
    return json::parse(R"({
        "$type": "ignored by field reading",
        "unknownKey": 1,
        "Flag": true, "Int": 7.0, "Small": -128, "Unsigned": 65535, "Big": -9007199254740993,
        "Float": 2, "Double": 0.25, "Text": "hello",
        "MoodValue": "Angry", "PlainValue": 1,
        "V2": [1, 2], "V3": {"x": 1, "z": 3}, "V4": [1, 2, 3, 4], "I2": [-1, 2], "I3": [1, 2, 3],
        "Rotation": [0, 90, 0],
        "Tint": "#FF000080",
        "List": [1, 2, 3], "Switches": [true, false], "Triple": [0.5, 1.5, 2.5], "Maybe": 4,
        "Map": {"a": 1, "b": 2}, "Weights": {"x": 0.5},
        "Nested": {"Count": 5},
        "NestedList": [{"Label": "one"}, {"Count": 2}],
        "Ref": "Things/Inner1"
    })");
}

// The file name set here is the one expected at the start of error lines.
engine::LoadContext MakeContext() {
    engine::LoadContext ctx;
    ctx.file = "test.json";
    return ctx;
}

// Compares with a tolerance because rotating through sines and cosines leaves small residues where
// exact zeros are expected.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(FieldCodecTests, EveryCodecKindLoadsWithoutErrors) {
    engine::LogCapture log;
    engine::LoadContext ctx = MakeContext();
    Everything value;
    engine::ReadFields(GoodJson(), value, ctx);

    EXPECT_EQ(ctx.errors, 0);
    // The capture was created before the read, so an empty list also rules out warnings that would
    // not raise ctx.errors.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(value.Flag);
    EXPECT_EQ(value.Int, 7);
    EXPECT_EQ(value.Small, -128);
    EXPECT_EQ(value.Unsigned, 65535);
    EXPECT_EQ(value.Big, -9007199254740993LL);
    EXPECT_EQ(value.Float, 2.0f);
    EXPECT_EQ(value.Double, 0.25);
    EXPECT_EQ(value.Text, "hello");
    EXPECT_EQ(value.MoodValue, Mood::Angry);
    EXPECT_EQ(value.PlainValue, Plain::Second);
    EXPECT_EQ(value.V2, glm::vec2(1, 2));
    EXPECT_EQ(value.V3, glm::vec3(1, 0, 3));  // y was absent from the object form and kept
    EXPECT_EQ(value.V4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(value.I2, glm::ivec2(-1, 2));
    EXPECT_EQ(value.I3, glm::ivec3(1, 2, 3));
    // The three numbers are degrees about x, y and z. A quarter turn about Y carries +X to -Z.
    ExpectNear(value.Rotation * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1));
    // The last two hex digits are alpha: 0x80 is 128.
    EXPECT_EQ(value.Tint, engine::Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(value.List, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(value.Switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(value.Triple, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(value.Maybe, 4);
    EXPECT_EQ(value.Map, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(value.Weights.at("x"), 0.5f);
    EXPECT_EQ(value.Nested.Count, 5);
    EXPECT_EQ(value.Nested.Label, "inner");
    // Stops the test here on a wrong size, since the lines below index into the vector.
    ASSERT_EQ(value.NestedList.size(), 2u);
    EXPECT_EQ(value.NestedList[0].Label, "one");
    // List elements start from Inner's own defaults: the first gives only a Label, so its Count
    // stays 1.
    EXPECT_EQ(value.NestedList[0].Count, 1);
    EXPECT_EQ(value.NestedList[1].Count, 2);
    EXPECT_EQ(value.Ref.Path(), "Things/Inner1");
}

// Compares the two objects through their JSON form, as Everything has no equality operator. A
// field that was lost or altered on the second read would show up as a difference between the two
// written records.
TEST(FieldCodecTests, WrittenFieldsReadBackToTheSameValues) {
    engine::LoadContext ctx = MakeContext();
    Everything original;
    engine::ReadFields(GoodJson(), original, ctx);
    const json written = engine::WriteFields(original);

    Everything copy;
    engine::ReadFields(written, copy, ctx);
    // The same context served both reads, so zero covers the hand-written input and the written
    // output alike.
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_EQ(engine::WriteFields(copy), written);
    EXPECT_EQ(written["MoodValue"], "Angry");  // named enums are written by name
}

// Rotates a known vector and checks where it lands, because different angle orders give different
// results. For [90, 0, 90] and +X, Z first gives +Y and then X gives +Z; with X first the vector
// would stop at +Y. For [90, 90, 0] and +Y, X first gives +Z and then Y gives +X; with Y first it
// would stop at +Z.
TEST(FieldCodecTests, EulerAnglesApplyZThenXThenY) {
    struct Case {
        const char* euler;
        glm::vec3 input;
        glm::vec3 expected;
    };
    // Three numbers are Euler degrees, four are a quaternion with w last. Were w first, [0, 0, 0,
    // 2] would be a half turn about Z and the input would not come back unchanged.
    const Case cases[] = {
        {"[90, 0, 90]", {1, 0, 0}, {0, 0, 1}},  // Z before X
        {"[90, 90, 0]", {0, 1, 0}, {1, 0, 0}},  // X before Y
        {"[0, 0, 0, 2]", {1, 2, 3}, {1, 2, 3}},  // an unnormalised identity quaternion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euler);
        engine::LoadContext ctx = MakeContext();
        glm::quat rotation{1, 0, 0, 0};
        ASSERT_TRUE(engine::ReadValue(json::parse(c.euler), rotation, ctx));
        ExpectNear(rotation * c.input, c.expected);
    }
}

// Each case breaks one field of an otherwise good record: exactly one line naming the file and
// the field, that field keeps its default, every other field still loads.
TEST(FieldCodecTests, AnInvalidValueLogsOneLineAndKeepsTheDefault) {
    struct Case {
        const char* field;
        const char* value;
    };
    // Covers wrong types, wrong lengths and range limits. 200 does not fit a signed byte and would
    // wrap to -56, 1e19 exceeds the 64-bit maximum of about 9.22e18, and 1e39 exceeds the float
    // maximum of about 3.4e38. Four zeros have no length to normalise, so they are no rotation.
    // The Ref cases climb out of the asset root or start at the file system root.
    const Case cases[] = {
        {"Int", R"("12")"},
        {"Int", "3.5"},
        {"Int", "true"},
        {"Small", "200"},
        {"Unsigned", "-1"},
        {"Big", "1e19"},
        {"Flag", "1"},
        {"Float", "1e39"},
        {"Float", R"("fast")"},
        {"Text", "5"},
        {"Tint", R"("#12345g")"},
        {"Tint", R"("12345678")"},
        {"Tint", "[1.5, 0, 0]"},
        {"V3", "[1, 2]"},
        {"V3", R"({"x": "left"})"},
        {"I2", "[1.5, 2]"},
        {"Rotation", "[1, 2]"},
        {"Rotation", "[0, 0, 0, 0]"},
        {"MoodValue", R"("Furious")"},
        {"MoodValue", "7"},
        {"PlainValue", "256"},
        {"Triple", "[1, 2]"},
        {"Maybe", R"("x")"},
        {"List", R"({"a": 1})"},
        {"Map", "[1]"},
        {"Nested", "5"},
        {"Ref", R"("../secret")"},
        {"Ref", R"("/etc/passwd")"},
    };
    // Two reference records: one untouched, for the field being broken, and one fully loaded, for
    // the remaining fields.
    const Everything defaults;
    const json defaultsJson = engine::WriteFields(defaults);
    Everything good;
    engine::LoadContext goodCtx = MakeContext();
    engine::ReadFields(GoodJson(), good, goodCtx);
    const json goodJson = engine::WriteFields(good);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        json input = GoodJson();
        const json bad = json::parse(c.value);
        input[c.field] = bad;

        // A new capture, context and target for each case keep the counts below from including an
        // earlier case.
        engine::LogCapture log;
        engine::LoadContext ctx = MakeContext();
        Everything value;
        engine::ReadFields(input, value, ctx);

        EXPECT_EQ(ctx.errors, 1);
        const auto lines = log.Lines();
        // Must stop on a wrong count, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, engine::LogLevel::Error);
        // The value is quoted in compact JSON form, so a string keeps its quotation marks in the
        // message.
        EXPECT_EQ(lines[0].Text, "Asset error: test.json: field '" + std::string(c.field) + "' has invalid value " +
                                     bad.dump() + "; keeping the default");
        // Writing the result back to JSON lets one loop compare every field by key, whatever its
        // C++ type.
        const json written = engine::WriteFields(value);
        for (const auto& item : written.items()) {
            if (item.key() == c.field) {
                EXPECT_EQ(item.value(), defaultsJson[item.key()]);
            } else {
                EXPECT_EQ(item.value(), goodJson[item.key()]) << "field " << item.key();
            }
        }
    }
}

// Bad elements are handled by container: a vector closes the gap, a fixed array keeps the slot's
// previous value, and a map leaves the key out. A nested record with one bad field stays in the
// list with its good fields, while an element that is no object at all is dropped.
TEST(FieldCodecTests, ContainersSkipOnlyTheirBadElementsAndNameThem) {
    engine::LogCapture log;
    engine::LoadContext ctx = MakeContext();
    Everything value;
    engine::ReadFields(json::parse(R"({
        "List": [1, "two", 3],
        "Triple": [1, "x", 3],
        "Map": {"a": 1, "b": "bee"},
        "NestedList": [{"Count": 2}, {"Count": "many", "Label": "kept"}, 5]
    })"),
                       value, ctx);

    EXPECT_EQ(value.List, (std::vector<int>{1, 3}));
    EXPECT_EQ(value.Triple, (std::array<float, 3>{1.0f, 0.0f, 3.0f}));
    EXPECT_EQ(value.Map, (std::map<std::string, int>{{"a", 1}}));
    ASSERT_EQ(value.NestedList.size(), 2u);
    EXPECT_EQ(value.NestedList[1].Count, 1);
    EXPECT_EQ(value.NestedList[1].Label, "kept");

    // One error for each path named below; the bad Count and the non-object 5 in NestedList are
    // counted separately.
    EXPECT_EQ(ctx.errors, 5);
    EXPECT_EQ(log.Lines().size(), 5u);
    for (const char* path : {"List[1]", "Triple[1]", "Map[\"b\"]", "NestedList[1].Count", "NestedList[2]"}) {
        EXPECT_TRUE(log.ContainsPart(std::string("field '") + path + "'")) << path;
    }
    // Each path segment must be removed again even after a failure, or later messages would carry
    // a stale prefix.
    EXPECT_TRUE(ctx.fieldPath.empty());
}

// A codec may store the address it is given, so an element must not move once it has been read.
// The bad second entry is the hard case: erasing its slot afterwards would shift the later
// elements, and growing the vector during the loop could reallocate it.
TEST(FieldCodecTests, ContainerElementsAreReadAtTheirFinalAddress) {
    std::vector<const Tracked*> readAt;
    engine::LoadContext ctx = MakeContext();
    // Has to be set before the read, because Tracked's codec casts this pointer without checking
    // it.
    ctx.user = &readAt;
    Holder holder;
    engine::ReadFields(json::parse(R"({"List": [1, "bad", 2, 3], "Maybe": 4, "Map": {"a": 5, "b": "bad"}})"), holder,
                       ctx);

    ASSERT_EQ(holder.List.size(), 3u);
    ASSERT_TRUE(holder.Maybe.has_value());
    ASSERT_EQ(holder.Map.size(), 1u);
    // Listed in the order of declaration and then of input, since the comparison is by position as
    // well as by address.
    const std::vector<const Tracked*> finalAddresses = {&holder.List[0], &holder.List[1], &holder.List[2],
                                                        &*holder.Maybe, &holder.Map.at("a")};
    EXPECT_EQ(readAt, finalAddresses);
    EXPECT_EQ(ctx.errors, 2);
}

// An absent key and a null differ: the first leaves the member alone, the second empties an
// optional. The default that is kept is whatever the object held before the read, hence Text stays
// "set before" and does not return to its initialiser.
TEST(FieldCodecTests, MissingFieldsKeepDefaultsAndNullClearsAnOptional) {
    engine::LogCapture log;
    engine::LoadContext ctx = MakeContext();
    Everything value;
    value.Maybe = 3;
    value.Text = "set before";
    engine::ReadFields(json::parse(R"({"Maybe": null})"), value, ctx);
    EXPECT_FALSE(value.Maybe.has_value());
    EXPECT_EQ(value.Text, "set before");
    EXPECT_EQ(value.List, std::vector<int>{9});
    EXPECT_TRUE(log.Lines().empty());
}

TEST(FieldCodecTests, IntegerLimitsAreExact) {
    struct Case {
        const char* value;
        bool isValid;
    };
    // The first two are the exact ends of the signed 64-bit range. One above the maximum must
    // fail, not wrap to a negative number, and 9.3e18 is a float beyond the range. Negative zero
    // has no fraction and counts as an integer.
    const Case cases[] = {
        {"9223372036854775807", true},
        {"-9223372036854775808", true},
        {"9223372036854775808", false},
        {"9.3e18", false},
        {"-0.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        engine::LogCapture log;
        engine::LoadContext ctx = MakeContext();
        // A recognisable starting value that shows whether a failed read wrote to its target.
        std::int64_t number = 42;
        EXPECT_EQ(engine::ReadValue(json::parse(c.value), number, ctx), c.isValid);
        if (!c.isValid) {
            EXPECT_EQ(number, 42);
        }
    }
    engine::LoadContext ctx = MakeContext();
    // This is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly, so it
    // must stay unsigned all the way.
    std::uint64_t big = 0;
    EXPECT_TRUE(engine::ReadValue(json::parse("18446744073709551615"), big, ctx));
    EXPECT_EQ(big, 18446744073709551615ULL);
}

TEST(FieldCodecTests, ALongOrHostileValueIsCutInTheErrorLine) {
    engine::LogCapture log;
    engine::LoadContext ctx = MakeContext();
    int number = 0;
    // The 200 characters alone exceed the 160 allowed for the whole line, so the check passes only
    // if the value was shortened.
    const json longText = std::string(200, 'x');
    EXPECT_FALSE(engine::ReadValue(longText, number, ctx));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].Text.size(), 160u);
    EXPECT_TRUE(log.ContainsPart("...; keeping the default"));

    // Invalid UTF-8 in a string must not make the error report itself throw.
    const json broken = std::string("\xff\xfe");
    // By default the JSON library's dump throws on invalid UTF-8, so the error text has to be
    // produced in a way that tolerates such bytes.
    EXPECT_NO_THROW((void)engine::ReadValue(broken, number, ctx));

    // Nesting far deeper than a recursive dump could survive is reported, cut, like any value.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // With exceptions turned off, a parse failure gives a discarded value, which the next line
    // rules out before the codec is tried.
    const json nested = json::parse(deep, nullptr, false);
    ASSERT_FALSE(nested.is_discarded());
    // Drops the lines from the two earlier failures so that the count below covers the nested
    // value alone.
    log.Clear();
    EXPECT_FALSE(engine::ReadValue(nested, number, ctx));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsPart("has invalid value [[[[["));
}

}  // namespace
}  // namespace codec_test
