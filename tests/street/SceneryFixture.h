#pragma once

// Shared by the scenery and world-bend tests: a headless engine with the game's components and no
// scene, where a test builds just the objects it needs. Without "Master" there is no world
// registry, so the scenery takes the environment it is given and the bend its editor strengths.

#include "StreetGame.h"

#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/scene/TemplateLoader.h"
#include "street/ICameraRig.h"

namespace streettest {

// A camera rig the test moves by hand.
class FakeRig : public ICameraRig {
public:
    float z = 0.0f;
    int playCams = 0;
    [[nodiscard]] float CameraRigZ() const override { return z; }
    void SetPlayCam() override { ++playCams; }
};

class SceneryGame : public StreetGame {
public:
    explicit SceneryGame(const std::string& tag) : StreetGame(tag) {}

    engine::RenderDevice& Device() { return World().Service<engine::RenderSystem>()->Device(); }
    engine::TemplateLoader& Loader() { return *World().Service<engine::TemplateLoader>(); }
    engine::Resources& Assets() { return *World().Service<engine::Resources>(); }

    engine::Camera& MainCamera(const glm::vec3& position) {
        engine::GameObject& object = World().CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition(position);
        return *object.AddComponent<engine::Camera>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine().Step();
    }
};

} // namespace streettest
