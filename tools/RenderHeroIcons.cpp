// Renders the icon of every hero item from its model: assets/Sprites/Hero/Heads|Hats|Torso/<id>.png.
// Needs a display (Xvfb in CI): tools/make-hero-icons.sh runs it.
#include "core/CoreComponents.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"
#include "meta/MetaComponents.h"
#include "run/RunComponents.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Also the window size, since Shoot saves the whole picture it reads back. Changing it changes the
// size of the icons.
constexpr int kIconSize = 256;

// Draws the current scene and saves it as a PNG. It returns false if the pixels cannot be read or
// the file cannot be saved, while a folder that cannot be created throws.
bool Shoot(engine::Engine& engine, const fs::path& file) {
    // Frames have to run after the item is placed, or the read-back would still hold the previous
    // picture.
    for (int i = 0; i < 3; ++i) engine.Step();
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!engine.Renderer().Device().ReadPixels({}, rgba, width, height)) return false;
    fs::create_directories(file.parent_path());
    return engine::SavePng(file, rgba, width, height);
}

// Shows one object at a time under the studio's item slot, framed by the given pose.
bool RenderItem(engine::Engine& engine, const std::string& templatePath, const glm::vec3& position, float scale,
                const std::function<void(engine::GameObject&)>& prepare, const fs::path& file) {
    engine::World& world = engine.GetWorld();
    engine::GameObject* slot = world.Find("Item");
    // Without an "Item" object in the scene the model is created without a parent, and the pose
    // below then applies to the world itself.
    engine::GameObject* item = engine.Templates().Instantiate(templatePath, slot != nullptr ? &slot->GetTransform() : nullptr);
    if (item == nullptr) return false;
    item->GetTransform().SetLocalPosition(position);
    item->GetTransform().SetLocalScale(glm::vec3(scale));
    item->GetTransform().SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    // Runs before the first frame of this item, so the picture shows only the prepared state.
    if (prepare) prepare(*item);
    const bool ok = Shoot(engine, file);
    // The result is kept in ok so that the item is removed even after a failed shot. The extra
    // frame completes the removal before the next item is placed.
    world.Destroy(*item);
    engine.Step();
    return ok;
}

} // namespace

// Renders heads, hats and torsos in turn. A failed icon is counted and the rest still run; the
// exit code is 1 if any failed or the engine did not start.
int main() {
    engine::CommandLine options;
    options.FixedStep = true;
    options.WindowWidth = kIconSize;
    options.WindowHeight = kIconSize;
    options.DataDir = fs::temp_directory_path() / "splotchly_hero_icons";
    engine::Engine engine(options);
    if (!engine.Init()) return 1;
    RegisterCoreComponents(engine.Types());
    RegisterRunComponents(engine.Types());
    RegisterMetaComponents(engine.Types());
    engine.OpenFirstScene("HeroIcons");
    engine.Step();
    engine::Resources& resources = engine.GetResources();
    const fs::path sprites = resources.Root() / "Sprites/Hero";
    int failed = 0;
    for (const HeroItemData& head : HeroHeadController::LoadHeads(resources)) {
        // Position and scale are the framing for all heads. Hats and torsos have their own: a head
        // is enlarged to 2.6, while a whole hero needs 0.95 and a lower position to fit.
        failed += RenderItem(engine, std::string(HeroHeadController::kFolder) + "/" + head.id, {0, -0.02f, 0}, 2.6f, nullptr,
                             sprites / "Heads" / (head.id + ".png")) ? 0 : 1;
    }
    for (const HeroItemData& hat : HeroHatController::LoadHats(resources)) {
        failed += RenderItem(engine, std::string(HeroHatController::kFolder) + "/" + hat.id, {0, -0.25f, 0}, 2.8f, nullptr,
                             sprites / "Hats" / (hat.id + ".png")) ? 0 : 1;
    }
    // A torso is shown on the whole hero without its head and hat.
    for (const HeroItemData& torso : HeroTorsoController::LoadTorsos(resources)) {
        // Dresses one hero for its picture. It refers to the loop's torso, so it must be used
        // within the same pass, as RenderItem does by calling it before returning.
        auto wear = [&](engine::GameObject& hero) {
            std::vector<HeroTorsoController*> torsos;
            hero.GetComponentsInChildren(torsos, true);
            // Matching by id leaves just this torso visible. An id that no controller carries
            // would hide them all, and the icon would still be saved.
            for (HeroTorsoController* t : torsos) t->GetGameObject().SetActive(t->id() == torso.id);
            std::vector<HeroHeadController*> heads;
            hero.GetComponentsInChildren(heads, true);
            for (HeroHeadController* h : heads) h->GetGameObject().SetActive(false);
            std::vector<HeroHatController*> hats;
            hero.GetComponentsInChildren(hats, true);
            for (HeroHatController* h : hats) h->GetGameObject().SetActive(false);
        };
        // Each torso gets a newly created hero, so what wear switches off does not carry over to
        // the next icon.
        failed += RenderItem(engine, HeroTorsoController::kHeroTemplate, {0, -0.78f, 0}, 0.95f, wear,
                             sprites / "Torso" / (torso.id + ".png")) ? 0 : 1;
    }
    std::printf("hero icons written under %s, %d failed\n", sprites.c_str(), failed);
    // Only failed renders count: if the lists come back empty, nothing is written and the exit
    // code is still 0.
    return failed == 0 ? 0 : 1;
}
