#pragma once

// A bare world with the interface system over a recording device of a chosen screen size, input
// fed by hand, and helpers that build interface trees in code.
#include "engine/assets/Resources.h"
#include "engine/components/TextComponents.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace uitest {

// Draws nothing; it only has a size, and counts as a real screen so draw lists are built.
class ScreenDevice final : public engine::RenderDevice {
public:
    explicit ScreenDevice(glm::ivec2 size) : mSize(size) {}
    glm::ivec2 ScreenSize() const override { return mSize; }
    bool IsHeadless() const override { return false; }

private:
    void DrawCamera(const engine::RenderCamera&, const engine::CameraDrawData&) override {}
    bool ReadTargetPixels(engine::RenderTargetId, std::vector<uint8_t>&, int, int) override { return false; }
    glm::ivec2 mSize;
};

class UiFixture : public ::testing::Test {
public:
    explicit UiFixture(glm::ivec2 screen = {1080, 1920})
        : mWorld(mTypes, mTime),
          mResources(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets"),
          mDevice(screen),
          mTweens(64),
          mUi(mWorld, mResources, &mDevice) {
        engine::RegisterUiComponents(mTypes);
        engine::RegisterTextComponents(mTypes);
        mWorld.SetService<engine::UiSystem>(&mUi);
        mWorld.SetService<engine::Resources>(&mResources);
        mWorld.SetService<engine::FontLibrary>(&mFonts);
        mWorld.SetService<engine::TweenManager>(&mTweens);
        mWorld.SetService<engine::Input>(&mInput);
        mInput.SetScreenSize(screen.x, screen.y);
    }

    // The world's objects go first: their interface components unregister from the system.
    ~UiFixture() override {
        const std::vector<engine::GameObject*> roots = mWorld.RootObjects();
        for (engine::GameObject* root : roots) mWorld.Destroy(*root);
        mWorld.RunEndOfFrame();
    }

    engine::GameObject& MakeCanvas(int sortingOrder = 0) {
        engine::GameObject& object = mWorld.CreateObject("Canvas");
        object.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    engine::GameObject& MakeRect(engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                 glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& object = mWorld.CreateObject("Rect", &parent.GetTransform());
        auto* rect = object.AddComponent<engine::RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        rect->pivot = pivot;
        return object;
    }
    engine::Image& AddImage(engine::GameObject& object) { return *object.AddComponent<engine::Image>(); }

    // One frame of the interface: input, then layout, then the draw list.
    void Frame() {
        mWorld.RunPendingStarts();
        mInput.BeginFrame(1.0 / 60.0);
        mUi.ProcessInput(mInput);
        mUi.Layout();
        mUi.BuildDrawList();
    }
    void Tap(glm::vec2 p) {
        mInput.InjectFingerDown(0, p.x, p.y);
        Frame();
        mInput.InjectFingerUp(0, p.x, p.y);
        Frame();
    }

    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld;
    engine::Resources mResources;
    engine::FontLibrary mFonts;
    ScreenDevice mDevice;
    engine::TweenManager mTweens;
    engine::Input mInput;
    engine::UiSystem mUi;
};

} // namespace uitest
