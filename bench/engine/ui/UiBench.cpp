// The interface's per-frame cost on the engine's UI test scene: a layout and draw-list pass with
// nothing changing (time and heap allocations), and the same with a text that changes every frame.
#include "tests/support/AllocationCounter.h"

#include "engine/assets/Resources.h"
#include "engine/components/Text.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/TextComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

// A screen that is not headless, so the draw list is built; it draws nothing.
class BenchDevice final : public engine::RenderDevice {
public:
    // A fixed portrait size, so layout and vertex counts don't depend on the machine's own
    // display.
    glm::ivec2 ScreenSize() const override { return {1080, 1920}; }
    bool IsHeadless() const override { return false; }

private:
    void DrawCamera(const engine::RenderCamera&, const engine::CameraDrawData&) override {}
    bool ReadTargetPixels(engine::RenderTargetId, std::vector<uint8_t>&, int, int) override { return false; }
};

// Members are built from top to bottom and torn down in reverse, so whatever is handed a reference
// must stay below its target: world below types and time, ui below world, resources and device.
struct TestScene {
    engine::TypeRegistry types;
    engine::Time time;
    engine::World world{types, time};
    engine::Resources resources{std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets"};
    engine::FontLibrary fonts;
    engine::TweenManager tweens{64};
    BenchDevice device;
    engine::UiSystem ui{world, resources, &device};
    engine::TemplateLoader templates{world, resources};
    engine::SceneManager scenes{world, templates};

    // Component types are registered and services set before the scene is asked for, so loading
    // finds both in place.
    TestScene() {
        engine::RegisterUiComponents(types);
        engine::RegisterTextComponents(types);
        engine::RegisterRenderComponents(types);
        world.SetService<engine::UiSystem>(&ui);
        world.SetService<engine::Resources>(&resources);
        world.SetService<engine::FontLibrary>(&fonts);
        world.SetService<engine::TweenManager>(&tweens);
        scenes.LoadSceneAsync("UiTest", engine::LoadSceneMode::Single);
        // The load is asynchronous, so three frames run here, outside the timed loops. The coin
        // line lookup in the text benchmark relies on the scene being present after them.
        for (int i = 0; i < 3; ++i) Frame();
    }
    // Runs before any member is destroyed, so the scene's objects go while the services they may
    // use still exist. The root list is a copy, which keeps the loop independent of changes
    // Destroy makes to the world's own list.
    ~TestScene() {
        const std::vector<engine::GameObject*> roots = world.RootObjects();
        for (engine::GameObject* root : roots) world.Destroy(*root);
        world.RunEndOfFrame();
    }
    // The order matters: the world updates first, layout then sees this frame's changes, and the
    // draw list is built from the finished layout. The step is a constant 1/60 s however fast the
    // loop runs.
    void Frame() {
        world.Frame(1.0 / 60.0);
        ui.Layout();
        ui.BuildDrawList();
    }
};

void BM_UiFrameOfTheTestScene(benchmark::State& state) {
    TestScene scene;
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = engine::bench::AllocationCount();
        scene.Frame();
        allocations += engine::bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_unchanged_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Read once after the loop, so these describe the last frame and are not averages.
    state.counters["nodes"] = static_cast<double>(scene.ui.NodeCount());
    state.counters["vertices"] = static_cast<double>(scene.ui.DrawList().Vertices.size());
    state.counters["batches"] = static_cast<double>(scene.ui.DrawList().Commands.size());
}
BENCHMARK(BM_UiFrameOfTheTestScene);

void BM_UiTextChangeEveryFrame(benchmark::State& state) {
    TestScene scene;
    engine::GameObject* object = scene.world.Find("Canvas/Panel/CoinLine");
    engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        state.SkipWithError("the test scene has no coin line");
        return;
    }
    std::array<std::string, 8> values;
    // Built ahead so that making the strings isn't counted. The numbers run 1000, 1037 and so on
    // to 1259, all four digits, so the text keeps its length.
    for (size_t i = 0; i < values.size(); ++i) values[i] = std::to_string(1000 + i * 37) + " <sprite name=\"Coin\">";
    size_t next = 0;
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = engine::bench::AllocationCount();
        // Inside the counted span, so the setter's own allocations are included. The index wraps
        // from 7 to 0, and neighbouring frames never get the same string.
        text->SetText(values[next++ % values.size()]);
        scene.Frame();
        allocations += engine::bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_change"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UiTextChangeEveryFrame);

} // namespace

