// The engine's demo scene drawn in a real window, checked by its screenshot: sky at the top, a lit
// box where its position projects, and fog on the far sphere.
#include "engine/app/Engine.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

glm::ivec3 PixelAt(const engine::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * image.Width + x) * 4;
    return {image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]};
}

// The pixel (rows from the top) where a world point lands in the main camera's view.
glm::ivec2 Project(engine::Camera& camera, const glm::vec3& world, const engine::Image& image) {
    const glm::vec3 v = camera.WorldToViewportPoint(world);
    return {static_cast<int>(v.x * image.Width), static_cast<int>((1.0f - v.y) * image.Height)};
}

} // namespace

TEST(DemoSceneScreenshot, ShowsSkyLitMeshesAndFog) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("splotchly_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::CommandLine options;
    options.Frames = 30;
    options.FixedStep = true;
    options.DataDir = dir / "data";
    options.Screenshot = dir / "demo.png";
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init());
    engine.OpenFirstScene("EngineDemo");
    ASSERT_EQ(engine.Run(), 0);

    auto image = engine::LoadImageRgba(dir / "demo.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width, 540);
    ASSERT_EQ(image->Height, 960);
    engine::Camera* camera = engine.Renderer().MainCamera();
    ASSERT_NE(camera, nullptr);

    // Sky: the gradient's top colour #4d8fe0 at the top row.
    const glm::ivec3 sky = PixelAt(*image, image->Width / 2, 2);
    EXPECT_NEAR(sky.r, 0x4d, 12);
    EXPECT_NEAR(sky.g, 0x8f, 12);
    EXPECT_NEAR(sky.b, 0xe0, 12);

    // The near red box, lit: red dominates where its centre projects.
    engine::GameObject* nearBox = engine.GetWorld().Find("Near Box");
    ASSERT_NE(nearBox, nullptr);
    const glm::ivec2 boxPixel = Project(*camera, nearBox->GetTransform().Position(), *image);
    const glm::ivec3 box = PixelAt(*image, boxPixel.x, boxPixel.y);
    EXPECT_GT(box.r, 150);
    EXPECT_LT(box.g, 110);
    EXPECT_LT(box.b, 110);

    // The far yellow sphere is mostly fog: far bluer than its own colour (#f6c945).
    engine::GameObject* farBall = engine.GetWorld().Find("Far Box");
    ASSERT_NE(farBall, nullptr);
    const glm::ivec2 farPixel = Project(*camera, farBall->GetTransform().Position(), *image);
    const glm::ivec3 fogged = PixelAt(*image, farPixel.x, farPixel.y);
    EXPECT_GT(fogged.b, 0x45 + 60);
    fs::remove_all(dir);
}
