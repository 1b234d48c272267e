// Templates and scene files: building trees with components and fields, references inside a file,
// nested templates, broken content, and scene replacement through the scene manager.
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The loader creates the components, so a test cannot hand them a log; they reach it through this
// pointer, which SetUp must set before an object is built.
std::vector<std::string>* gEvents = nullptr;

struct Mover : engine::Component {
    float Speed = 1.0f;
    int Lanes = 3;
    std::string Label = "none";
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Mover> Buddy;
    static void DeclareFields(engine::FieldSet<Mover>& f) {
        f.Add("speed", &Mover::Speed).Add("lanes", &Mover::Lanes).Add("label", &Mover::Label);
        f.Add("target", &Mover::Target).Add("buddy", &Mover::Buddy);
    }
    // The speed in the line shows whether the fields were already set when Awake ran: 1 is the
    // default, another number came from the file.
    void Awake() override { gEvents->push_back("awake " + Name() + " speed " + std::to_string(static_cast<int>(Speed))); }
    void OnDestroy() override { gEvents->push_back("destroy " + Name()); }
};

struct Boosted : Mover {
    float Boost = 0.0f;
    // Lists only its own field. The fields of Mover are found through the base named when the type
    // is registered.
    static void DeclareFields(engine::FieldSet<Boosted>& f) { f.Add("boost", &Boosted::Boost); }
};

struct IReceiver {
    virtual ~IReceiver() = default;
    virtual int Receive() = 0;
};

// Its Component base does not start the object: field access must go through the type's own pointer.
struct Receiver : IReceiver, engine::Component {
    int Value = 0;
    static void DeclareFields(engine::FieldSet<Receiver>& f) { f.Add("value", &Receiver::Value); }
    int Receive() override { return Value; }
};

class TemplateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests within one process share the path, so it is emptied before and after each one.
        mRoot = fs::temp_directory_path() / ("splotchly_templates_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        // An ofstream does not create missing directories, so without these Write would silently
        // produce no file.
        fs::create_directories(mRoot / "Objects");
        fs::create_directories(mRoot / "Scenes");
        gEvents = &mEvents;
        mTypes.Register<Mover>("Mover");
        mTypes.Register<Boosted, Mover>("Boosted");
        mTypes.Register<Receiver>("Receiver");
    }
    void TearDown() override { fs::remove_all(mRoot); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a loader reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(mRoot / path) << text; }
    void Frame() { mWorld.Frame(0.0166667); }

    fs::path mRoot;
    // Declared before mWorld and therefore destroyed after it, so an OnDestroy that runs while the
    // world is torn down still has a list to write to.
    std::vector<std::string> mEvents;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld{mTypes, mTime};
    std::unique_ptr<engine::Resources> mResources;
    // Built on first use because mRoot gets its value only in SetUp, after the members have been
    // constructed.
    engine::Resources& Res() {
        if (!mResources) mResources = std::make_unique<engine::Resources>(mRoot);
        return *mResources;
    }
};

} // namespace

TEST_F(TemplateFixture, BuildsTreeWithFieldsReferencesAndNestedTemplates) {
    Write("Objects/Wheel.json", R"({"name": "Wheel", "layer": 9, "components": [{"type": "Mover", "fields": {"speed": 2}}]})");
    Write("Objects/Car.json", R"({
        "name": "ignored", "tag": "Player", "layer": 11, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Boosted", "fields": {"speed": 5, "boost": 1.5, "target": "#front", "buddy": "#front"}}],
        "children": [
            {"template": "Objects/Wheel", "id": "front", "position": [0, 0, 1]},
            {"name": "Hidden", "active": false, "components": [{"type": "Mover", "fields": {"label": "off"}}]}
        ]})");
    engine::TemplateLoader loader(mWorld, Res());
    engine::GameObject& parent = mWorld.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});

    engine::GameObject* car = loader.Instantiate("Objects/Car", &parent.GetTransform(), false);
    ASSERT_NE(car, nullptr);
    // The root takes its name from the last part of the template's path, not from the "name" in
    // the file.
    EXPECT_EQ(car->Name(), "Car");
    EXPECT_EQ(car->Tag(), "Player");
    EXPECT_EQ(car->Layer(), 11);
    // With false as the last argument the file's position is local to the parent: (10, 0, 0) + (1,
    // 2, 3) = (11, 2, 3).
    EXPECT_EQ(car->GetTransform().Position(), glm::vec3(11, 2, 3));
    ASSERT_EQ(car->GetTransform().ChildCount(), 2);
    engine::GameObject& wheel = car->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(wheel.Name(), "Wheel");
    EXPECT_EQ(wheel.Layer(), 9);

    auto* boosted = car->GetComponent<Boosted>();
    ASSERT_NE(boosted, nullptr);
    EXPECT_FLOAT_EQ(boosted->Speed, 5.0f); // the base's field, through the base chain
    EXPECT_FLOAT_EQ(boosted->Boost, 1.5f);
    // The id stands on the nested entry in Car.json and leads to the root of that Wheel. The same
    // "#front" gives the object for an object reference and its Mover for a component reference,
    // though the file uses the id before the child that defines it.
    EXPECT_EQ(boosted->Target.Get(), &wheel);
    EXPECT_EQ(boosted->Buddy.Get(), wheel.GetComponent<Mover>());
    // Fields are set before the creation step; the inactive child waits for its activation.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"awake Car speed 5", "awake Wheel speed 2"}));

    engine::GameObject& hidden = car->GetTransform().GetChild(1)->GetGameObject();
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    hidden.SetActive(true);
    EXPECT_EQ(mEvents.back(), "awake Hidden speed 1");
    EXPECT_EQ(hidden.GetComponent<Mover>()->Label, "off");
}

// Both tiles come from one file and so use the same id "part"; each must find its own child, not
// the one of the tile built first or last.
TEST_F(TemplateFixture, EachNestedInstanceResolvesItsOwnIds) {
    Write("Objects/Tile.json", R"({"components": [{"type": "Mover", "fields": {"target": "#part"}}],
        "children": [{"name": "Part", "id": "part"}]})");
    Write("Objects/Street.json", R"({"children": [{"template": "Objects/Tile", "id": "a"}, {"template": "Objects/Tile", "id": "b"}],
        "components": [{"type": "Mover", "fields": {"target": "#b"}}]})");
    engine::TemplateLoader loader(mWorld, Res());
    engine::GameObject* street = loader.Instantiate("Objects/Street");
    ASSERT_NE(street, nullptr);
    ASSERT_EQ(street->GetTransform().ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& tile = street->GetTransform().GetChild(i)->GetGameObject();
        EXPECT_EQ(tile.GetComponent<Mover>()->Target.Get(), &tile.GetTransform().GetChild(0)->GetGameObject());
    }
    // Street's own reference is looked up among the ids of Street.json, where "b" is the second
    // child.
    EXPECT_EQ(street->GetComponent<Mover>()->Target.Get(), &street->GetTransform().GetChild(1)->GetGameObject());
}

TEST_F(TemplateFixture, FieldsReachComponentsThatAlsoImplementInterfaces) {
    Write("Objects/R.json", R"({"components": [{"type": "Receiver", "fields": {"value": 42}}]})");
    engine::TemplateLoader loader(mWorld, Res());
    engine::GameObject* object = loader.Instantiate("Objects/R");
    ASSERT_NE(object, nullptr);
    // The lookup is by the interface, which is not a Component itself.
    ASSERT_NE(object->GetComponent<IReceiver>(), nullptr);
    EXPECT_EQ(object->GetComponent<IReceiver>()->Receive(), 42);
}

TEST_F(TemplateFixture, InstantiatesInactiveOrKeepingTheWorldPose) {
    Write("Objects/Coin.json", R"({"position": [0, 1, 0], "components": [{"type": "Mover"}]})");
    engine::TemplateLoader loader(mWorld, Res());
    engine::GameObject& parent = mWorld.CreateObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});

    engine::GameObject* kept = loader.Instantiate("Objects/Coin", &parent.GetTransform(), true);
    ASSERT_NE(kept, nullptr);
    // With true the file's position is kept as the world position, although the parent stands at
    // (5, 0, 0); taken as local it would give (5, 1, 0).
    EXPECT_EQ(kept->GetTransform().Position(), glm::vec3(0, 1, 0));

    engine::TemplateLoader::Options options;
    options.Active = false;
    engine::GameObject* sleeping = loader.Instantiate("Objects/Coin", options);
    ASSERT_NE(sleeping, nullptr);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(mEvents.size(), 1u); // only the active copy woke
}

TEST_F(TemplateFixture, BrokenContentIsLoggedAndNeverCrashes) {
    Write("Objects/Bad.json", R"({"layer": 99, "position": [1, 2],
        "components": [{"type": "Nope"}, {"type": "Mover", "fields": {"speed": "fast", "lanes": 2, "target": "#missing"}}]})");
    Write("Objects/Loop.json", R"({"children": [{"template": "Objects/Loop"}]})");
    Write("Objects/Garbage.json", "{ not json");
    engine::LogCapture log;
    engine::TemplateLoader loader(mWorld, Res());

    engine::GameObject* bad = loader.Instantiate("Objects/Bad");
    ASSERT_NE(bad, nullptr);
    // The unknown type before it in the list is skipped and does not stop this component from
    // being added.
    auto* mover = bad->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->Speed, 1.0f);
    // A value of the wrong type leaves its own field at the default, speed at 1, while the other
    // fields of the component are still set.
    EXPECT_EQ(mover->Lanes, 2);
    EXPECT_EQ(mover->Target.Get(), nullptr);
    // Layer 99 is refused and the object stays on layer 0.
    EXPECT_EQ(bad->Layer(), 0);
    EXPECT_TRUE(log.ContainsPart("unknown component type 'Nope'"));
    EXPECT_TRUE(log.ContainsPart("Objects/Bad"));
    EXPECT_TRUE(log.ContainsPart("'layer'"));
    EXPECT_TRUE(log.ContainsPart("refers to unknown id '#missing'"));

    // The template contains itself, so only the depth limit ends the nesting; the part built up to
    // there is still returned.
    EXPECT_NE(loader.Instantiate("Objects/Loop"), nullptr); // nesting stops at a fixed depth
    // A file that cannot be parsed or found gives null, unlike one with faulty entries, which
    // still gives an object.
    EXPECT_EQ(loader.Instantiate("Objects/Garbage"), nullptr);
    EXPECT_EQ(loader.Instantiate("Objects/Absent"), nullptr);
    EXPECT_TRUE(log.ContainsPart("Template not found: Objects/Absent"));
}

TEST_F(TemplateFixture, SingleLoadReplacesScenesButKeepsSurvivors) {
    Write("Scenes/A.json", R"({"objects": [{"name": "A1", "components": [{"type": "Mover"}]}, {"name": "Keep", "components": [{"type": "Mover"}]}]})");
    Write("Scenes/B.json", R"({"objects": [{"name": "B1", "components": [{"type": "Mover"}]}]})");
    Write("Scenes/C.json", R"({"objects": [{"name": "C1", "components": [{"type": "Mover"}]}]})");
    engine::TemplateLoader loader(mWorld, Res());
    engine::SceneManager scenes(mWorld, loader);

    auto loadA = scenes.LoadSceneAsync("A");
    EXPECT_FALSE(loadA->IsDone()); // carried out at the start of the next frame
    Frame();
    EXPECT_TRUE(loadA->IsDone());
    EXPECT_TRUE(scenes.IsLoaded("A"));
    // Must come after the frame that loaded A, since Keep does not exist before it.
    mWorld.DontDestroyOnLoad(*mWorld.Find("Keep"));

    scenes.LoadSceneAsync("B");
    // Both requests wait for the same frame and are carried out in the order they were made: B
    // replaces A, then C is added beside it. In the reverse order, B's single load would remove C
    // again.
    scenes.LoadSceneAsync("C", engine::LoadSceneMode::Additive);
    mEvents.clear();
    Frame();
    // The old scene's object is destroyed before the new ones wake. Keep appears in neither role:
    // it is not destroyed and does not wake a second time.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"destroy A1", "awake B1 speed 1", "awake C1 speed 1"}));
    EXPECT_FALSE(scenes.IsLoaded("A"));
    EXPECT_TRUE(scenes.IsLoaded("B"));
    EXPECT_TRUE(scenes.IsLoaded("C"));
    // The additive load of C leaves the active scene as it was.
    EXPECT_EQ(scenes.ActiveSceneName(), "B");
    EXPECT_NE(mWorld.Find("Keep"), nullptr);

    mEvents.clear();
    // Unloading is also carried out by the next frame, and it destroys only the objects of C.
    auto unload = scenes.UnloadSceneAsync("C");
    Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(mEvents, (std::vector<std::string>{"destroy C1"}));
    EXPECT_FALSE(scenes.IsLoaded("C"));
}
