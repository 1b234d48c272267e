/*
 * Exercises the render device that works without a window: resource tables, shader globals, camera
 * order with its hooks, and frame statistics. Resources are created first, since a draw refers to
 * them by id, and RenderFrame then leaves its counts in LastFrameStats. Reading pixels back yields
 * the clear colours, which lets callers check sizes and row order without a GPU.
 */
#include "engine/render/NullRenderDevice.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderCamera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/TestScene.h"

namespace engine {
namespace {

TEST(NullRenderDeviceTests, ResourceTablesHandOutCheckedIds) {
    NullRenderDevice device;
    const MeshId box = device.CreateMesh(MakeBox());
    ASSERT_TRUE(box.IsValid());
    // Six faces with four vertices of their own, not eight shared corners.
    EXPECT_EQ(device.GetMesh(box)->Positions.size(), 24u);

    // Bounds can be enlarged for the bend without touching the vertices.
    const Aabb wide = device.GetMeshBounds(box)->Scaled(1.1f);
    EXPECT_TRUE(device.SetMeshBounds(box, wide));
    // The default box reaches 0.5 from its centre, and 0.5 * 1.1 = 0.55.
    EXPECT_NEAR(device.GetMeshBounds(box)->Max.x, 0.55f, 1e-6f);

    MeshData broken = MakeQuad();
    // The extra index points past the vertices and also leaves an incomplete triangle.
    broken.Indices.push_back(40);
    EXPECT_FALSE(device.CreateMesh(broken).IsValid());
    EXPECT_FALSE(device.UpdateMesh(box, broken));

    // A destroyed id stays dead even when its slot is reused.
    EXPECT_TRUE(device.DestroyMesh(box));
    EXPECT_EQ(device.GetMesh(box), nullptr);
    const MeshId reused = device.CreateMesh(MakeQuad());
    // The new id must differ from the old one, or a holder of the stale id would silently get the
    // quad.
    EXPECT_NE(reused, box);
    EXPECT_EQ(device.GetMesh(box), nullptr);
    EXPECT_FALSE(device.DestroyMesh(box));

    Material red;
    red.Color = {1, 0, 0, 1};
    const MaterialId shared = device.CreateMaterial(red);
    const MaterialId instance = device.CopyMaterial(shared);
    Material blue = red;
    blue.Color = {0, 0, 1, 1};
    EXPECT_TRUE(device.SetMaterial(instance, blue));
    // The copy has its own values: turning it blue leaves the shared material red.
    EXPECT_EQ(device.GetMaterial(shared)->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(device.CopyMaterial(MaterialId{12345}).IsValid());

    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(device.CreateTexture(1, 1, pixel).IsValid());
    // Four bytes hold one RGBA pixel; 2x2 would need 16.
    EXPECT_FALSE(device.CreateTexture(2, 2, pixel).IsValid());
    EXPECT_FALSE(device.CreateRenderTarget(0, 10).IsValid());
    const RenderTargetId target = device.CreateRenderTarget(64, 32);
    // Taken before the target is destroyed, because the checks below still need the texture's id.
    const TextureId targetColor = device.GetRenderTarget(target)->Color;
    EXPECT_TRUE(device.GetTexture(targetColor)->IsRenderTarget);
    // The colour texture belongs to its render target: it can't be destroyed alone and disappears
    // together with the target.
    EXPECT_FALSE(device.DestroyTexture(targetColor));
    EXPECT_TRUE(device.DestroyRenderTarget(target));
    EXPECT_EQ(device.GetTexture(targetColor), nullptr);
}

TEST(NullRenderDeviceTests, GlobalsDriveTheBendTheDeviceCullsWith) {
    NullRenderDevice device;
    EXPECT_EQ(device.CurrentBend().Scale, kDefaultCurveScale);
    device.SetGlobalFloat("_CurveStrengthX", 0.0018f);
    device.SetGlobalFloat("_CurveStrengthY", -0.0009f);
    device.SetGlobalVector("_StartPoint", {1, 2, 3, 4});
    EXPECT_EQ(device.CurrentBend().StrengthX, 0.0018f);
    EXPECT_EQ(device.CurrentBend().StrengthY, -0.0009f);
    EXPECT_EQ(device.Globals().GetVector("_StartPoint"), glm::vec4(1, 2, 3, 4));
    // The second argument is the fallback for a name that was never set.
    EXPECT_EQ(device.GetGlobalFloat("_Missing", 7.0f), 7.0f);
}

TEST(NullRenderDeviceTests, CamerasRunInDepthOrderAndHooksSwapTheFog) {
    NullRenderDevice device;
    TestScene scene = TestScene::Create(device);
    std::vector<std::string> calls;
    std::vector<bool> fogSeen;
    // Copied before the main camera gets its hooks, so the sky doesn't inherit them.
    RenderCamera sky = scene.Cameras[0];
    sky.Depth = -5.0f;
    // The sky camera switches the fog off for itself and restores it afterwards.
    bool saved = false;
    sky.OnPreRender = [&](CameraRenderContext& c) {
        calls.push_back("sky pre");
        saved = c.Fog.IsEnabled;
        c.Fog.IsEnabled = false;
    };
    sky.OnPostRender = [&](CameraRenderContext& c) {
        calls.push_back("sky post");
        c.Fog.IsEnabled = saved;
    };
    scene.Cameras[0].OnPreRender = [&](CameraRenderContext& c) {
        calls.push_back("main pre");
        fogSeen.push_back(c.Fog.IsEnabled);
    };
    scene.Cameras[1].OnPreRender = [&](CameraRenderContext&) { calls.push_back("overlay pre"); };
    // Listed out of order on purpose.
    std::vector<RenderCamera> cameras = {scene.Cameras[1], scene.Cameras[0], sky};
    device.RenderFrame(cameras, scene.Items, scene.Light, scene.Fog);

    // Depth decides the order, not the list. The post hook runs before the next camera's pre hook,
    // so a change made for one camera can be undone in time.
    const std::vector<std::string> expected = {"sky pre", "sky post", "main pre", "overlay pre"};
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(fogSeen.size(), 1u);
    // The main camera runs after the sky, so seeing fog here means the sky's switch did not leak.
    EXPECT_TRUE(fogSeen[0]);
    EXPECT_EQ(device.LastFrameStats().Cameras, 3u);
}

TEST(NullRenderDeviceTests, AThrowingHookIsContainedAndTheFrameGoesOn) {
    NullRenderDevice device;
    TestScene scene = TestScene::Create(device);
    scene.Cameras[0].OnPreRender = [](CameraRenderContext&) { throw std::runtime_error("boom"); };
    bool postRan = false;
    scene.Cameras[0].OnPostRender = [&](CameraRenderContext&) { postRan = true; };
    device.RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog);
    EXPECT_TRUE(postRan);
    // The camera whose hook threw still counts, and the one after it is still processed.
    EXPECT_EQ(device.LastFrameStats().Cameras, 2u);
}

TEST(NullRenderDeviceTests, BatchesTheTestSceneAndAnswersReadsWithTheClear) {
    NullRenderDevice device({54, 96});
    const TestScene scene = TestScene::Create(device, 2000);
    device.RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog);
    const FrameStats& stats = device.LastFrameStats();
    EXPECT_EQ(stats.Cameras, 2u);
    // The 2,000 boxes share one mesh and material, so batches stay few however many are visible.
    EXPECT_GT(stats.Draws.Visible, 1000u);
    EXPECT_LE(stats.Draws.Batches, 12u);

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    // An empty id reads the screen. The size checks are fatal because the indexing below depends
    // on them.
    ASSERT_TRUE(device.ReadPixels({}, pixels, width, height));
    ASSERT_EQ(width, 54);
    ASSERT_EQ(pixels.size(), 54u * 96u * 4u);
    // Top row is the sky's top colour, bottom row its bottom colour.
    EXPECT_EQ(pixels[0], 51);
    // Blue 204 is 0.8 * 255, just as red 51 is 0.2 * 255.
    EXPECT_EQ(pixels[2], 204);
    EXPECT_EQ(pixels[(95u * 54u) * 4u], 230);
    // This id was never handed out, so there is nothing to read.
    EXPECT_FALSE(device.ReadPixels(RenderTargetId{77}, pixels, width, height));
}

} // namespace
} // namespace engine
