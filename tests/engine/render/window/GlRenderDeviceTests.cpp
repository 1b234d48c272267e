/*
 * Draws the test scene through OpenGL in a real window, reads the frame back and compares single
 * pixels with colours computed on the CPU. SetUp builds window, device and scene in that order;
 * Render then draws and fills the pixel buffer, which PixelOf and At interpret. A test therefore
 * has to call Render before it looks up a pixel, and a later Render replaces the earlier image.
 * Two tests go past the screen: one reads an off-screen target, the other feeds events to the
 * window.
 */
#include "engine/render/GlRenderDevice.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/RenderCamera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/TestScene.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Renders the engine's test scene in a real window (Mesa llvmpipe under Xvfb in CI) and checks
// pixels against the CPU versions of the shading formulas.
class GlRenderDeviceTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp and the test body does not run, so a machine without a
        // display reports a skip, not a failure.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run -a -s \"-screen 0 1280x1024x24\"";
        }
        WindowSettings settings;
        settings.Title = "render test";
        settings.IsResizable = false;
        mWindow = Window::Create(settings);
        ASSERT_NE(mWindow, nullptr);
        mDevice = GlRenderDevice::Create(*mWindow);
        ASSERT_NE(mDevice, nullptr);
        // The scene creates its resources in the device, so the device has to exist first.
        mScene = std::make_unique<TestScene>(TestScene::Create(*mDevice));
    }

    // Fog is a parameter so that a test can vary it without changing the scene. A failed assertion
    // in here leaves this helper, but the calling test carries on.
    void Render(const FogSettings& fog) {
        mDevice->RenderFrame(mScene->Cameras, mScene->Items, mScene->Light, fog);
        // The screenshot of the last frame must survive the swap.
        mWindow->Swap();
        ASSERT_TRUE(mDevice->ReadPixels({}, mPixels, mWidth, mHeight));
    }

    // Projects through the first camera, so the point has to lie in that camera's view. Viewport y
    // grows upwards while rows count downwards, hence 1 - v.y: at height 960, y = 0.25 becomes row
    // 720.
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        const float aspect = static_cast<float>(mWidth) / static_cast<float>(mHeight);
        const glm::vec3 v = WorldToViewportPoint(mScene->Cameras[0], aspect, world);
        return {static_cast<int>(v.x * static_cast<float>(mWidth)),
                static_cast<int>((1.0f - v.y) * static_cast<float>(mHeight))};
    }

    glm::ivec3 At(glm::ivec2 p) const {
        // Rows are stored top first with four bytes per pixel: at width 540, pixel (270, 1) starts
        // at byte (540 + 270) * 4 = 3240. The position isn't range checked.
        const size_t o = (static_cast<size_t>(p.y) * static_cast<size_t>(mWidth) + static_cast<size_t>(p.x)) * 4;
        return {mPixels[o], mPixels[o + 1], mPixels[o + 2]};
    }

    static glm::ivec3 Bytes(const glm::vec4& color) {
        // Clamping comes before scaling, so an overbright channel becomes 255; 0.2 becomes 51.
        // Alpha is dropped.
        return glm::ivec3(glm::round(glm::clamp(glm::vec3(color), 0.0f, 1.0f) * 255.0f));
    }

    static void ExpectNear(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance, const char* what) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[c], expected[c], tolerance)
                << what << " channel " << c << ": got " << actual.r << "," << actual.g << "," << actual.b
                << " expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    }

    // Members are destroyed in reverse order, so the device goes before the window it was created
    // on.
    std::unique_ptr<Window> mWindow;
    std::unique_ptr<GlRenderDevice> mDevice;
    std::unique_ptr<TestScene> mScene;
    std::vector<uint8_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
};

constexpr int kTolerance = 3;
// Normal of the box faces the tests sample; they point back along -z at the camera.
const glm::vec3 kFacingCamera{0.0f, 0.0f, -1.0f};

TEST_F(GlRenderDeviceTests, DrawsSkyLitMeshesAndFogAsTheFormulasSay) {
    Render(mScene->Fog);
    const glm::ivec2 size = mDevice->ScreenSize();
    ASSERT_EQ(mWidth, size.x);
    EXPECT_TRUE(SavePng(SPLOTCHLY_BINARY_DIR "/render-test-scene.png", mPixels, mWidth, mHeight));

    ExpectNear(At({mWidth / 2, 0}), Bytes(mScene->Cameras[0].SkyTopColor), kTolerance, "sky top");

    const glm::vec4 nearLit = ShadeLit(mScene->NearColor, kFacingCamera, mScene->Light);
    // Fog is applied after lighting, and its distance is the depth along z, not the straight line
    // to the camera.
    ExpectNear(At(PixelOf(mScene->NearFaceCenter)), Bytes(ApplyFog(nearLit, mScene->Fog, mScene->NearFaceCenter.z - mScene->Cameras[0].Position.z)),
               kTolerance, "near box");

    const glm::vec4 farLit = ShadeLit(mScene->FarColor, kFacingCamera, mScene->Light);
    const float farDepth = mScene->FarFaceCenter.z - mScene->Cameras[0].Position.z;
    // Kept in a local, because the next Render overwrites the pixels.
    const glm::ivec3 fogged = At(PixelOf(mScene->FarFaceCenter));
    ExpectNear(fogged, Bytes(ApplyFog(farLit, mScene->Fog, farDepth)), kTolerance, "far box with fog");

    FogSettings noFog = mScene->Fog;
    noFog.IsEnabled = false;
    Render(noFog);
    const glm::ivec3 clear = At(PixelOf(mScene->FarFaceCenter));
    ExpectNear(clear, Bytes(farLit), kTolerance, "far box without fog");
    // Fog pulls the green box towards the pale fog colour: red and blue rise.
    EXPECT_GT(fogged.r - clear.r, 40);
    EXPECT_GT(fogged.b - clear.b, 40);
}

// The window draws with multisampling where the driver offers it (llvmpipe does): walking out of the
// near box along its middle row, the edge pixel is a blend of the box and what lies beside it.
TEST_F(GlRenderDeviceTests, MultisamplingSoftensEdges) {
    Render(mScene->Fog);
    if (mDevice->Multisamples() == 0) GTEST_SKIP() << "the driver refused multisampling; drawn without it";
    EXPECT_GE(mDevice->Multisamples(), 2);
    const glm::ivec2 centre = PixelOf(mScene->NearFaceCenter);
    const glm::ivec3 inside = At(centre);
    // Ends on the last pixel whose red still matches the box. If that is 300, the edge is 301 and
    // the outside sample is 303, two further on to be clear of the blend.
    int x = centre.x;
    while (x + 1 < mWidth && std::abs(At({x + 1, centre.y}).r - inside.r) <= kTolerance) ++x;
    // Fails if the box runs to the window's border, and keeps the reads below inside the row.
    ASSERT_LT(x + 3, mWidth);
    const glm::ivec3 edge = At({x + 1, centre.y});
    const glm::ivec3 outside = At({x + 3, centre.y});
    // Without a clear contrast in red, a value in between would prove nothing.
    ASSERT_GT(std::abs(inside.r - outside.r), 40);
    // Strictly between the two sides, not a hard step.
    EXPECT_GT(std::min(std::abs(edge.r - inside.r), std::abs(edge.r - outside.r)), kTolerance)
        << inside.r << " | " << edge.r << " | " << outside.r;
}

TEST_F(GlRenderDeviceTests, NullDeviceAnswersTheSameStatistics) {
    Render(mScene->Fog);
    // The same size gives the same aspect ratio, on which the culling counts depend.
    NullRenderDevice null(mDevice->ScreenSize());
    // Ids belong to the device that issued them, so the second device needs a scene of its own.
    const TestScene headless = TestScene::Create(null);
    null.RenderFrame(headless.Cameras, headless.Items, headless.Light, headless.Fog);
    const FrameStats& gl = mDevice->LastFrameStats();
    const FrameStats& cpu = null.LastFrameStats();
    EXPECT_EQ(gl.Cameras, cpu.Cameras);
    EXPECT_EQ(gl.Draws.Visible, cpu.Draws.Visible);
    EXPECT_EQ(gl.Draws.Culled, cpu.Draws.Culled);
    EXPECT_EQ(gl.Draws.Batches, cpu.Draws.Batches);
}

TEST_F(GlRenderDeviceTests, CameraFogSwitchAndHooksAreHonoured) {
    mScene->Cameras[0].OnPreRender = [](CameraRenderContext& c) { c.Fog.IsEnabled = false; };
    // Fog is passed in as the scene has it; the hook alone turns it off.
    Render(mScene->Fog);
    const glm::vec4 farLit = ShadeLit(mScene->FarColor, kFacingCamera, mScene->Light);
    ExpectNear(At(PixelOf(mScene->FarFaceCenter)), Bytes(farLit), kTolerance, "hook switched fog off");
}

TEST_F(GlRenderDeviceTests, GradingPassAppliesTheTableWithItsContribution) {
    mDevice->SetColorGradingLut(ColorGradingLut::FromFunction(16, [](const glm::vec3& c) { return 1.0f - c; }));
    const glm::ivec3 sky = Bytes(mScene->Cameras[0].SkyTopColor);
    mDevice->SetColorGrading({true, 1.0f});
    Render(mScene->Fog);
    ExpectNear(At({mWidth / 2, 0}), glm::ivec3(255) - sky, kTolerance, "inverted sky");
    mDevice->SetColorGrading({true, 0.5f});
    Render(mScene->Fog);
    // Half of a colour plus half of its inverse is 127.5 in every channel, whatever the sky's
    // colour.
    ExpectNear(At({mWidth / 2, 0}), glm::ivec3(128), kTolerance, "half-inverted sky");
    // The table stays loaded and the contribution stays at 1, so the switch alone must restore the
    // sky.
    mDevice->SetColorGrading({false, 1.0f});
    Render(mScene->Fog);
    ExpectNear(At({mWidth / 2, 0}), sky, kTolerance, "grading off");
}

TEST_F(GlRenderDeviceTests, BendOnTheGpuMatchesBendPointOnTheCpu) {
    // Edited as a copy and handed back through SetMaterial, which is how the device learns of the
    // change.
    Material far = *mDevice->GetMaterial(mScene->FarMaterial);
    far.IsWorldBent = true;
    ASSERT_TRUE(mDevice->SetMaterial(mScene->FarMaterial, far));
    mDevice->SetGlobalFloat("_CurveStrengthX", 0.006f);
    Render(FogSettings{});

    const glm::vec3 bent = BendPoint(mScene->FarFaceCenter, mScene->Cameras[0].Position, mDevice->CurrentBend());
    // The shift grows with squared distance: at the default scale of 0.32, a point 60 ahead moves
    // 0.006 * 0.32 * 3600 = 6.912 towards -x. Too small a shift would leave the two sampled places
    // overlapping.
    ASSERT_LT(bent.x, mScene->FarFaceCenter.x - 6.0f);
    const glm::ivec3 farLit = Bytes(ShadeLit(mScene->FarColor, kFacingCamera, mScene->Light));
    ExpectNear(At(PixelOf(bent)), farLit, kTolerance, "bent far box");
    EXPECT_GT(glm::abs(At(PixelOf(mScene->FarFaceCenter)).g - farLit.g) + glm::abs(At(PixelOf(mScene->FarFaceCenter)).r - farLit.r), 20)
        << "the far box should have left its unbent place";
}

TEST_F(GlRenderDeviceTests, RenderTargetsDrawOffScreenAndReadBackTopRowFirst) {
    const RenderTargetId target = mDevice->CreateRenderTarget(64, 48);
    ASSERT_TRUE(target.IsValid());
    // A copy, so the scene's own camera keeps drawing to the screen.
    RenderCamera photo = mScene->Cameras[0];
    photo.Target = target;
    photo.Clear = CameraClear::Color;
    photo.BackgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    // Looking up past everything but the top of the far box: clear colour at the top row.
    photo.Rotation = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
    std::vector<RenderCamera> cameras = {photo};
    mDevice->RenderFrame(cameras, mScene->Items, mScene->Light, FogSettings{});
    int width = 0, height = 0;
    // The size goes into locals while mWidth stays as it was, so At would use the wrong row length
    // here; the bytes are indexed by hand.
    ASSERT_TRUE(mDevice->ReadPixels(target, mPixels, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    EXPECT_EQ(mPixels[0], 255);
    EXPECT_EQ(mPixels[1], 0);
    EXPECT_EQ(mPixels[2], 255);
    // The bottom row sees the ground, not the clear colour.
    const size_t bottom = (47u * 64u + 32u) * 4u;
    // Row 47, column 32 starts at byte (47 * 64 + 32) * 4 = 12160.
    EXPECT_FALSE(mPixels[bottom] == 255 && mPixels[bottom + 1] == 0 && mPixels[bottom + 2] == 255);
    EXPECT_TRUE(mDevice->DestroyRenderTarget(target));
}

TEST_F(GlRenderDeviceTests, WindowEventsUpdateItsStateAndReportTheChange) {
    // The events are made up and passed straight to HandleEvent, so the test doesn't depend on a
    // window manager. The window id must match, or the event is ignored.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(mWindow->NativeHandle());
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_EQ(mWindow->HandleEvent(event), WindowChange::Minimized);
    EXPECT_TRUE(mWindow->IsMinimized());
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_EQ(mWindow->HandleEvent(event), WindowChange::Restored);
    EXPECT_FALSE(mWindow->IsMinimized());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(mWindow->HandleEvent(event), WindowChange::FocusLost);
    EXPECT_FALSE(mWindow->HasFocus());
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 300;
    event.window.data2 = 600;
    EXPECT_EQ(mWindow->HandleEvent(event), WindowChange::Resized);
    // The size comes from the event's data fields; the real window was not resized.
    EXPECT_EQ(mWindow->Size(), glm::ivec2(300, 600));
    // Another window's events are not ours.
    event.window.windowID += 100;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(mWindow->HandleEvent(event), WindowChange::None);
    // Focus was lost above, so it would read true here if the foreign event had been applied.
    EXPECT_FALSE(mWindow->HasFocus());
}

TEST_F(GlRenderDeviceTests, ResizedWindowRendersAtTheNewSize) {
    mWindow->SetSize({270, 480});
    Render(mScene->Fog);
    // Render reports the size it read back, which must be the new one and not that of the first
    // window.
    EXPECT_EQ(glm::ivec2(mWidth, mHeight), glm::ivec2(270, 480));
    ExpectNear(At({mWidth / 2, 0}), Bytes(mScene->Cameras[0].SkyTopColor), kTolerance, "sky top after resize");
}

} // namespace
} // namespace engine
