/*
 * Builds a complete dialog scene in a headless engine for each test and gives the tests ways to
 * advance it. The constructor makes the dim first, then the dialogs that share it, and then the
 * manager that refers to them all, and runs two frames before the test body starts. Nothing moves
 * between calls: time passes only when a test steps frames, and an injected key is seen in the
 * next one. The raw pointers kept here lead into the engine's world, so they are valid only until
 * the destructor resets the engine.
 */
#pragma once

// The window machinery on a headless engine, built in code: the stack, the dialog manager with a
// quit and a pause dialog over one shared dim, and a run flow that answers the back key as told.
#include "core/CoreComponents.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/DialogManager.h"
#include "ui/DialogPause.h"
#include "ui/DialogQuit.h"
#include "ui/DialogStack.h"
#include "ui/DimController.h"
#include "ui/IUIManager.h"
#include "ui/UiGameComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace uitest {

namespace fs = std::filesystem;

// Stands in for the run: it counts the calls it gets and answers the back key with whatever the
// test put in handles. True means the key is used up, and no quit dialog follows.
class FakeRunFlow : public engine::Component, public IUIManager {
public:
    bool handles = false;
    int backKeys = 0;
    int restarts = 0;
    bool HandleBackButton() override {
        ++backKeys;
        return handles;
    }
    void Restart(bool) override { ++restarts; }
};

class WindowFixture : public ::testing::Test {
public:
    WindowFixture() {
        // The process id keeps test processes running side by side out of each other's folders.
        mDir = fs::temp_directory_path() / ("splotchly_ui_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(mEngine->Init());
        RegisterCoreComponents(mEngine->Types());
        RegisterUiGameComponents(mEngine->Types());
        engine::World& world = mEngine->GetWorld();
        world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        mStack = world.CreateObject("DialogStack").AddComponent<DialogStack>();
        mRunFlow = world.CreateObject("RunFlow").AddComponent<FakeRunFlow>();
        engine::GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        // Must come before the dialogs: MakeDialog hands mDim to each one, and would otherwise
        // pass on null.
        mDim = MakeDim(canvas);
        mQuit = MakeDialog<DialogQuit>(canvas, "Quit");
        mPause = MakeDialog<DialogPause>(canvas, "Pause");
        mOther = MakeDialog<DialogHandler>(canvas, "Other");
        mManager = world.CreateObject("DialogManager").AddComponent<DialogManager>();
        mManager->quitDialog.Reset(mQuit);
        mManager->pauseDialog.Reset(mPause);
        mManager->dialogDim.Reset(mDim);
        Step(2);
    }
    ~WindowFixture() override {
        // A static flag outlives the engine, so a test that left it set would block dim clicks in
        // the tests after it.
        DimController::disableDimClick = false;
        // The engine goes before its data folder is deleted. The error_code form of remove_all
        // keeps a failed deletion from throwing out of the destructor.
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    DimController* MakeDim(engine::GameObject& canvas) {
        engine::GameObject& object = mEngine->GetWorld().CreateObject("Dim", &canvas.GetTransform());
        auto* rect = object.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the dim over the whole canvas.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        // Starts fully transparent and, below, inactive, as the dim is while no dialog is open.
        object.AddComponent<engine::Image>()->color = {0, 0, 0, 0};
        auto* dim = object.AddComponent<DimController>();
        object.SetActive(false);
        return dim;
    }
    // Returns a closed dialog of type T already tied to the shared dim. T needs a dimController
    // member, as DialogHandler and its subclasses have, and mDim must already be set.
    template <class T>
    T* MakeDialog(engine::GameObject& canvas, const char* name) {
        engine::GameObject& object = mEngine->GetWorld().CreateObject(name, &canvas.GetTransform());
        object.AddComponent<engine::RectTransform>()->sizeDelta = {900, 600};
        object.AddComponent<engine::Image>();
        T* dialog = object.AddComponent<T>();
        dialog->dimController.Reset(mDim);
        object.SetActive(false);
        return dialog;
    }

    // StepSeconds turns its time into whole frames for this method, rounding to the nearest: 0.25
    // s becomes 15 frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }
    // Frames of real time (the headless frame is 1/60 s whatever the time scale).
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / engine::Engine::kHeadlessFrameSeconds + 0.5)); }
    void Back() {
        // Injecting does nothing visible by itself; the key is handled in the frame that follows.
        // That frame also moves animations on by 1/60 s.
        mEngine->GetInput().InjectKeyPress("escape");
        Step();
    }
    float DimAlpha() const { return mDim->GetComponent<engine::Image>()->color.a; }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    DialogStack* mStack = nullptr;
    FakeRunFlow* mRunFlow = nullptr;
    DimController* mDim = nullptr;
    DialogQuit* mQuit = nullptr;
    DialogPause* mPause = nullptr;
    DialogHandler* mOther = nullptr;
    DialogManager* mManager = nullptr;
};

} // namespace uitest
