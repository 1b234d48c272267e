/*
 * Measures turning JSON into a 50-field record and back through the engine's declared field lists.
 * A helper builds a document whose keys match the record's members. The read benchmark fills a
 * fresh record from it on each iteration, while the write benchmark fills one record up front and
 * times only the conversion back to JSON.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldSet.h"

namespace {

enum class Band { Easy, Medium, Hard };

}  // namespace

// A specialization has to live in a namespace enclosing the primary template, so the anonymous
// namespace is closed before it and reopened after.
template <>
struct engine::EnumNames<Band> {
    static constexpr engine::EnumEntry<Band> kEntries[] = {{"Easy", Band::Easy}, {"Medium", Band::Medium}, {"Hard", Band::Hard}};
};

namespace {

// A record shaped like a large game config: 50 fields of the common kinds, spelled out once
// through an X-macro so the members and their declarations cannot drift apart.
struct Config50 {
// The list holds 20 floats, 10 ints, 5 strings, 5 vectors, 4 colours, 3 int lists and 3 enums. The
// read benchmark's item count has 50 written out, so change both together.
#define SPLOTCHLY_FIELDS(X)                                                                                   \
    X(float, f0) X(float, f1) X(float, f2) X(float, f3) X(float, f4) X(float, f5) X(float, f6) X(float, f7)  \
    X(float, f8) X(float, f9) X(float, f10) X(float, f11) X(float, f12) X(float, f13) X(float, f14)          \
    X(float, f15) X(float, f16) X(float, f17) X(float, f18) X(float, f19) X(int, i0) X(int, i1) X(int, i2)   \
    X(int, i3) X(int, i4) X(int, i5) X(int, i6) X(int, i7) X(int, i8) X(int, i9) X(std::string, s0)          \
    X(std::string, s1) X(std::string, s2) X(std::string, s3) X(std::string, s4) X(glm::vec3, v0)             \
    X(glm::vec3, v1) X(glm::vec3, v2) X(glm::vec3, v3) X(glm::vec3, v4) X(engine::Color, c0)                 \
    X(engine::Color, c1) X(engine::Color, c2) X(engine::Color, c3) X(std::vector<int>, l0)                   \
    X(std::vector<int>, l1) X(std::vector<int>, l2) X(Band, b0) X(Band, b1) X(Band, b2)
// The empty braces value-initialise each member, so numbers start at zero rather than
// indeterminate.
#define SPLOTCHLY_MEMBER(type, name) type name{};
    SPLOTCHLY_FIELDS(SPLOTCHLY_MEMBER)
#undef SPLOTCHLY_MEMBER

    static void DeclareFields(engine::FieldSet<Config50>& fields) {
// The # operator turns the member's name into its key: f0 is added as "f0" with &Config50::f0.
#define SPLOTCHLY_ADD(type, name) fields.Add(#name, &Config50::name);
        SPLOTCHLY_FIELDS(SPLOTCHLY_ADD)
#undef SPLOTCHLY_ADD
    }
#undef SPLOTCHLY_FIELDS
};

// Built with append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string at -O3.
std::string Key(const char* prefix, int index) {
    std::string key(prefix);
    key.append(std::to_string(index));
    return key;
}

nlohmann::json MakeJson() {
    nlohmann::json json = nlohmann::json::object();
    for (int i = 0; i < 20; ++i) {
        json[Key("f", i)] = 0.5 * i;
    }
    for (int i = 0; i < 10; ++i) {
        json[Key("i", i)] = i * 3;
    }
    for (int i = 0; i < 5; ++i) {
        json[Key("s", i)] = Key("text number ", i);
        json[Key("v", i)] = {i, i + 1, i + 2};
    }
    for (int i = 0; i < 4; ++i) {
        // Even indices use a hex string and odd ones an array of four numbers, so both forms are
        // read.
        json[Key("c", i)] = i % 2 == 0 ? nlohmann::json("#ff8040") : nlohmann::json({0.1, 0.2, 0.3, 1.0});
    }
    for (int i = 0; i < 3; ++i) {
        json[Key("l", i)] = {1, 2, 3, 4, 5, 6, 7, 8};
        // b0 is given by name; b1 and b2 are given as 1, the underlying value of Medium.
        json[Key("b", i)] = i == 0 ? nlohmann::json("Hard") : nlohmann::json(1);
    }
    // No member is declared under this key, so it comes on top of the 50 fields.
    json["$type"] = "Config50";
    return json;
}

void BM_ReadFields50(benchmark::State& state) {
    const nlohmann::json json = MakeJson();
    (void)engine::FieldsOf<Config50>();
    for (auto _ : state) {
        // Context and record are new each time, so their construction and destruction are part of
        // the measured cost.
        engine::LoadContext ctx;
        Config50 config;
        engine::ReadFields(json, config, ctx);
        benchmark::DoNotOptimize(config);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_ReadFields50);

void BM_WriteFields50(benchmark::State& state) {
    const nlohmann::json json = MakeJson();
    engine::LoadContext ctx;
    Config50 config;
    engine::ReadFields(json, config, ctx);
    for (auto _ : state) {
        nlohmann::json written = engine::WriteFields(config);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_WriteFields50);

}  // namespace
