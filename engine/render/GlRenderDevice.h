#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class Window;

// The OpenGL 3.3 core device. Screen cameras draw into an off-screen colour buffer; EndFrame runs
// the colour-grading pass (a plain copy when grading is off) into a present buffer and blits that
// to the window's back buffer. ReadPixels of the screen reads the present buffer, so a screenshot
// of the last frame stays valid after the window swaps. Needs the window's context current for
// its lifetime.
class GlRenderDevice final : public RenderDevice {
public:
    // nullptr, with a log line, when a shader fails to build.
    static std::unique_ptr<GlRenderDevice> Create(Window& window);
    ~GlRenderDevice() override;

    glm::ivec2 ScreenSize() const override;
    bool IsHeadless() const override { return false; }
    int Multisamples() const override { return mSamples; }

private:
    struct GlMesh {
        uint32_t Vao = 0;
        uint32_t Vbo = 0;
        uint32_t Ebo = 0;
        int32_t IndexCount = 0;
        size_t VertexBytes = 0;
        size_t IndexBytes = 0;
    };
    struct GlTarget {
        uint32_t Fbo = 0;
        uint32_t Depth = 0;
    };
    struct Program {
        uint32_t Id = 0;
        std::vector<int32_t> GlobalLocations;
        uint32_t GlobalLayout = UINT32_MAX;
    };
    // Looked up once after linking: string lookups stay out of the frame.
    struct UniformLocations {
        int32_t View = -1, Projection = -1, CameraPosition = -1, ToLight = -1, LightColor = -1, AmbientColor = -1;
        int32_t FogEnabled = -1, FogColor = -1, FogRange = -1, Lit = -1, UseTexture = -1, WorldBent = -1;
        int32_t TextureScaleOffset = -1, BlendPhase = -1, BlendColor = -1;
        int32_t SkyTop = -1, SkyBottom = -1, LutSize = -1, Contribution = -1;
    };

    explicit GlRenderDevice(Window& window);
    bool Initialise();

    void OnMeshChanged(MeshId id, const MeshData& mesh) override;
    void OnMeshDestroyed(MeshId id) override;
    void OnTextureCreated(TextureId id, const TextureInfo& info, std::span<const uint8_t> rgba) override;
    void OnTextureUpdated(TextureId id, const TextureInfo& info, std::span<const uint8_t> rgba) override;
    void OnTextureDestroyed(TextureId id) override;
    void OnRenderTargetCreated(RenderTargetId id, const RenderTargetInfo& info) override;
    void OnRenderTargetDestroyed(RenderTargetId id) override;
    void OnColorGradingLutChanged(const ColorGradingLut& lut) override;
    void BeginFrame() override;
    void DrawCamera(const RenderCamera& camera, const CameraDrawData& data) override;
    void EndFrame() override;
    void DrawGradingPass(const ColorGradingSettings& grading);
    bool ReadTargetPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int width, int height) override;

    void EnsureSceneBuffer(glm::ivec2 size);
    void DrawOverlay(const UiDrawList& overlay);
    // Multisampled colour and depth for the frame's cameras, resolved into the scene texture at
    // the end of the frame; false (and multisampling off from then on) when the driver refuses it.
    bool EnsureMultisampleBuffer(glm::ivec2 size);
    uint32_t DrawFbo() const { return mSamples > 0 ? mMsaaFbo : mSceneFbo; }
    void UploadGlobals(Program& program);
    uint32_t TextureHandle(TextureId id) const;

    static constexpr int kWantedSamples = 4;

    Window& mWindow;
    Program mMesh;
    Program mSky;
    Program mGrading;
    Program mUi;
    int32_t mUiScreen = -1, mUiUseTexture = -1, mUiShade = -1;
    uint32_t mUiVao = 0, mUiVbo = 0, mUiEbo = 0;
    size_t mUiVertexBytes = 0, mUiIndexBytes = 0;
    UniformLocations mUniforms;
    uint32_t mEmptyVao = 0;
    uint32_t mInstanceVbo = 0;
    size_t mInstanceBytes = 0;
    uint32_t mLutTexture = 0;
    int mLutSize = 0;
    uint32_t mSceneFbo = 0;
    uint32_t mSceneColor = 0;
    uint32_t mSceneDepth = 0;
    uint32_t mMsaaFbo = 0;
    uint32_t mMsaaColor = 0;
    uint32_t mMsaaDepth = 0;
    int mSamples = kWantedSamples;
    uint32_t mPresentFbo = 0;
    // What the last frame showed: the graded buffer, or the scene itself while grading is off.
    uint32_t mShownFbo = 0;
    uint32_t mPresentColor = 0;
    glm::ivec2 mSceneSize{0};
    // Indexed by id slot (low 24 bits - 1).
    std::vector<GlMesh> mMeshes;
    std::vector<uint32_t> mTextures;
    std::vector<GlTarget> mTargets;
    std::vector<float> mVertexScratch;
    std::vector<uint8_t> mPixelScratch;
};

} // namespace engine
