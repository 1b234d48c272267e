/*
 * Draws frames with OpenGL into an off-screen scene buffer and copies the result to the window.
 * The On... methods mirror meshes, textures, targets and the grading table into GL objects, held
 * in tables indexed by an id's slot. A frame runs BeginFrame, then DrawCamera for each camera,
 * then EndFrame, which resolves multisampling, grades, adds the interface and cover rectangles,
 * and blits. ReadTargetPixels reads the screen from the buffer that the last EndFrame showed. A
 * current GL context is needed throughout, including in the destructor.
 */
#include "engine/render/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderCamera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr size_t kFloatsPerVertex = 12; // position 3, normal 3, uv 2, colour 4
// Material values the mesh shader reads by name.
constexpr const char* kBlendPhaseName = "_BlendPhase";
constexpr const char* kBlendColorName = "_BlendColor";
constexpr glm::vec4 kDefaultBlendColor{1.0f, 0.35f, 0.85f, 0.8f};

// Slots in an id count from 1, so slot 1 is table index 0. An id with no slot bits wraps round to
// a huge index, which the "slot >= size" tests elsewhere turn away.
size_t SlotOf(uint32_t id) {
    return (id & ResourcePool<int>::kSlotMask) - 1u;
}

// Returns the table entry of an id and grows the table when the slot is new, with
// value-initialised entries in between. The id must be a real one, because an empty id would ask
// for a gigantic table. Growth may move the table, so a returned reference lasts only until the
// next call on the same table.
template <typename T>
T& SlotEntry(std::vector<T>& table, uint32_t id) {
    const size_t slot = SlotOf(id);
    if (slot >= table.size()) {
        table.resize(slot + 1);
    }
    return table[slot];
}

// Returns the shader name, or 0 after logging the driver's message. GL never hands out 0 as a
// shader name, so callers can use it as the failure value.
GLuint CompileStage(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        RenderLogError(std::string("GlRenderDevice: shader compile failed: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages are compiled before either result is checked, so one run logs the errors of both.
// Returns 0 when a stage or the link fails.
GLuint LinkProgram(const char* vertex, const char* fragment) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) {
        // One of the two may have compiled and must be freed; GL ignores a delete of name 0.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away together with the program,
    // so the program owns both stages from now on.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        RenderLogError(std::string("GlRenderDevice: shader link failed: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Swaps rows from the outside in to convert between top-first and bottom-first order. With height
// 5, rows 0 and 4 and rows 1 and 3 trade places while row 2 stays. The buffer must hold at least
// width * height * 4 bytes.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        auto top = rgba.begin() + static_cast<ptrdiff_t>(y * stride);
        auto bottom = rgba.begin() + static_cast<ptrdiff_t>((height - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<ptrdiff_t>(stride), bottom);
    }
}

} // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(Window& window) {
    // The device already has its owner when Initialise fails, so the destructor releases whatever
    // was created up to that point.
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(window));
    if (!device->Initialise()) {
        return nullptr;
    }
    return device;
}

GlRenderDevice::GlRenderDevice(Window& window) : mWindow(window) {}

bool GlRenderDevice::Initialise() {
    mMesh.Id = LinkProgram(kMeshVertexShader, kMeshFragmentShader);
    mSky.Id = LinkProgram(kFullScreenVertexShader, kSkyFragmentShader);
    mGrading.Id = LinkProgram(kFullScreenVertexShader, kGradingFragmentShader);
    mUi.Id = LinkProgram(kUiVertexShader, kUiFragmentShader);
    // All four programs are linked before this test, so a run with several broken shaders logs
    // each of them.
    if (mMesh.Id == 0 || mSky.Id == 0 || mGrading.Id == 0 || mUi.Id == 0) {
        return false;
    }
    glGenVertexArrays(1, &mEmptyVao);
    glGenBuffers(1, &mInstanceVbo);
    glGenTextures(1, &mLutTexture);
    // The upload binds mLutTexture, so the texture name has to be generated first. This gives the
    // grading pass a table before anyone sets one.
    OnColorGradingLutChanged(GetColorGradingLut());
    glUseProgram(mMesh.Id);
    // Sampler units are part of the program's state and glUniform writes to the program in use, so
    // each program is made current and its units are set once here.
    glUniform1i(glGetUniformLocation(mMesh.Id, "uTexture"), 0);
    glUseProgram(mUi.Id);
    glUniform1i(glGetUniformLocation(mUi.Id, "uTexture"), 0);
    mUiScreen = glGetUniformLocation(mUi.Id, "uScreen");
    mUiUseTexture = glGetUniformLocation(mUi.Id, "uUseTexture");
    mUiShade = glGetUniformLocation(mUi.Id, "uShade");
    glGenVertexArrays(1, &mUiVao);
    glGenBuffers(1, &mUiVbo);
    glGenBuffers(1, &mUiEbo);
    // The vertex array records the attribute pointers, the buffer each one reads and the element
    // buffer. DrawOverlay can therefore bind mUiVao alone to get the whole layout back. The array
    // is unbound before anything else can change its element buffer.
    glBindVertexArray(mUiVao);
    glBindBuffer(GL_ARRAY_BUFFER, mUiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mUiEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Color)));
    glBindVertexArray(0);
    glUseProgram(mGrading.Id);
    glUniform1i(glGetUniformLocation(mGrading.Id, "uScene"), 0);
    glUniform1i(glGetUniformLocation(mGrading.Id, "uLut"), 1);
    glUseProgram(0);
    // Uniform locations are fixed once a program is linked, so they are looked up once. A name the
    // linker dropped gives -1, and GL ignores writes to that location.
    const auto mesh = [&](const char* name) { return glGetUniformLocation(mMesh.Id, name); };
    mUniforms.View = mesh("uView");
    mUniforms.Projection = mesh("uProjection");
    mUniforms.CameraPosition = mesh("uCameraPosition");
    mUniforms.ToLight = mesh("uToLight");
    mUniforms.LightColor = mesh("uLightColor");
    mUniforms.AmbientColor = mesh("uAmbientColor");
    mUniforms.FogEnabled = mesh("uFogEnabled");
    mUniforms.FogColor = mesh("uFogColor");
    mUniforms.FogRange = mesh("uFogRange");
    mUniforms.Lit = mesh("uLit");
    mUniforms.UseTexture = mesh("uUseTexture");
    mUniforms.WorldBent = mesh("uWorldBent");
    mUniforms.TextureScaleOffset = mesh("uTextureScaleOffset");
    mUniforms.BlendPhase = mesh("uBlendPhase");
    mUniforms.BlendColor = mesh("uBlendColor");
    mUniforms.SkyTop = glGetUniformLocation(mSky.Id, "uSkyTop");
    mUniforms.SkyBottom = glGetUniformLocation(mSky.Id, "uSkyBottom");
    mUniforms.LutSize = glGetUniformLocation(mGrading.Id, "uLutSize");
    mUniforms.Contribution = glGetUniformLocation(mGrading.Id, "uContribution");
    // Rows are tightly packed from here on. An RGB8 table of size 17 has rows of 51 bytes, and
    // GL's default alignment of 4 would step 52.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Room for 4096 vertices, so meshes up to that size are packed without another allocation.
    mVertexScratch.reserve(4096 * kFloatsPerVertex);
    return true;
}

// Deleting name 0 does nothing in GL, so objects that were never created need no test.
GlRenderDevice::~GlRenderDevice() {
    glDeleteVertexArrays(1, &mUiVao);
    glDeleteBuffers(1, &mUiVbo);
    glDeleteBuffers(1, &mUiEbo);
    glDeleteProgram(mUi.Id);
    for (GlMesh& mesh : mMeshes) {
        glDeleteVertexArrays(1, &mesh.Vao);
        glDeleteBuffers(1, &mesh.Vbo);
        glDeleteBuffers(1, &mesh.Ebo);
    }
    for (uint32_t texture : mTextures) {
        glDeleteTextures(1, &texture);
    }
    // The colour textures of render targets live in mTextures and went with the loop above; only
    // the framebuffer and depth buffer are left to free.
    for (GlTarget& target : mTargets) {
        glDeleteFramebuffers(1, &target.Fbo);
        glDeleteRenderbuffers(1, &target.Depth);
    }
    glDeleteFramebuffers(1, &mSceneFbo);
    glDeleteTextures(1, &mSceneColor);
    glDeleteRenderbuffers(1, &mSceneDepth);
    glDeleteFramebuffers(1, &mPresentFbo);
    glDeleteRenderbuffers(1, &mPresentColor);
    glDeleteFramebuffers(1, &mMsaaFbo);
    glDeleteRenderbuffers(1, &mMsaaColor);
    glDeleteRenderbuffers(1, &mMsaaDepth);
    glDeleteTextures(1, &mLutTexture);
    glDeleteBuffers(1, &mInstanceVbo);
    glDeleteVertexArrays(1, &mEmptyVao);
    glDeleteProgram(mMesh.Id);
    glDeleteProgram(mSky.Id);
    glDeleteProgram(mGrading.Id);
}

glm::ivec2 GlRenderDevice::ScreenSize() const {
    return mWindow.DrawableSize();
}

// Mirrors a new or changed mesh. The first call for a slot creates the GL objects and records the
// vertex layout; later calls only refill the buffers. DrawCamera relies on the layout made here
// and adds the per-instance pointers itself.
void GlRenderDevice::OnMeshChanged(MeshId id, const MeshData& mesh) {
    GlMesh& gl = SlotEntry(mMeshes, id.Value);
    if (gl.Vao == 0) {
        glGenVertexArrays(1, &gl.Vao);
        glGenBuffers(1, &gl.Vbo);
        glGenBuffers(1, &gl.Ebo);
        glBindVertexArray(gl.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.Vbo);
        // A vertex takes 48 bytes: position at byte 0, normal at 12, uv at 24 and colour at 32.
        // The float order written into mVertexScratch below must match these offsets.
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // Per-instance world matrix (4 columns) and colour; pointers are set per batch.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // Locations 4 to 7 carry the matrix columns and 8 the colour.
        for (GLuint location = 4; location <= 8; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.Ebo);
        glBindVertexArray(0);
    }

    const size_t count = mesh.Positions.size();
    mVertexScratch.resize(count * kFloatsPerVertex);
    for (size_t i = 0; i < count; ++i) {
        float* v = &mVertexScratch[i * kFloatsPerVertex];
        const glm::vec3 p = mesh.Positions[i];
        // A missing stream gets a default: normal up, uv zero, colour white. A stream that is
        // present must be at least as long as Positions, because it is indexed by the same i.
        const glm::vec3 n = mesh.Normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : mesh.Normals[i];
        const glm::vec2 uv = mesh.Uvs.empty() ? glm::vec2(0.0f) : mesh.Uvs[i];
        const glm::vec4 c = mesh.Colors.empty() ? glm::vec4(1.0f) : mesh.Colors[i];
        const float values[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(v, values, sizeof(values));
    }
    const size_t vertexBytes = mVertexScratch.size() * sizeof(float);
    const size_t indexBytes = mesh.Indices.size() * sizeof(uint32_t);
    // The vertex array must be bound before the index upload, since it supplies the element buffer
    // binding that the GL_ELEMENT_ARRAY_BUFFER calls below write to.
    glBindVertexArray(gl.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.Vbo);
    // Re-specify only when growing, so per-frame dynamic meshes (trails) reuse their storage.
    if (vertexBytes > gl.VertexBytes || gl.VertexBytes == 0) {
        // The floor of 16 bytes gives an empty mesh real storage and makes VertexBytes non-zero,
        // so the next empty update does not allocate again. The field holds the capacity, not the
        // bytes in use: after 100 vertices (4800 bytes), an update with 80 (3840 bytes) fits as it
        // is.
        gl.VertexBytes = std::max<size_t>(vertexBytes, 16);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.VertexBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mVertexScratch.data());
    if (indexBytes > gl.IndexBytes || gl.IndexBytes == 0) {
        gl.IndexBytes = std::max<size_t>(indexBytes, 16);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.IndexBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.Indices.data());
    glBindVertexArray(0);
    // Draws are limited by this count, so old indices left beyond a shorter mesh are not reached.
    // A count of 0 makes DrawCamera skip the mesh.
    gl.IndexCount = static_cast<int32_t>(mesh.Indices.size());
}

void GlRenderDevice::OnMeshDestroyed(MeshId id) {
    GlMesh& gl = SlotEntry(mMeshes, id.Value);
    glDeleteVertexArrays(1, &gl.Vao);
    glDeleteBuffers(1, &gl.Vbo);
    glDeleteBuffers(1, &gl.Ebo);
    // Clearing the entry sets Vao back to 0, which tells OnMeshChanged to build new objects when
    // the slot is used again.
    gl = GlMesh{};
}

// Fills the slot with a new texture and a full mipmap chain. The old value of the entry is
// overwritten without a delete, so a previous texture in this slot must have gone through
// OnTextureDestroyed first.
void GlRenderDevice::OnTextureCreated(TextureId id, const TextureInfo& info, std::span<const uint8_t> rgba) {
    uint32_t& texture = SlotEntry(mTextures, id.Value);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's first row is the bottom one; our pixels come top row first.
    mPixelScratch.assign(rgba.begin(), rgba.end());
    // The flip works on a scratch copy because the caller's pixels are read-only. The copy keeps
    // its capacity for later uploads.
    FlipRows(mPixelScratch, info.Width, info.Height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.Width, info.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mPixelScratch.data());
    // Mipmaps keep thin marks (lane lines, sprite edges) from shimmering in the distance.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Writes new pixels into the existing storage, so width and height must not exceed those the
// texture was created with. A slot without a GL texture is ignored.
void GlRenderDevice::OnTextureUpdated(TextureId id, const TextureInfo& info, std::span<const uint8_t> rgba) {
    const size_t slot = SlotOf(id.Value);
    if (slot >= mTextures.size() || mTextures[slot] == 0) return;
    glBindTexture(GL_TEXTURE_2D, mTextures[slot]);
    mPixelScratch.assign(rgba.begin(), rgba.end());
    FlipRows(mPixelScratch, info.Width, info.Height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, info.Width, info.Height, GL_RGBA, GL_UNSIGNED_BYTE, mPixelScratch.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderDevice::OnTextureDestroyed(TextureId id) {
    uint32_t& texture = SlotEntry(mTextures, id.Value);
    glDeleteTextures(1, &texture);
    // Zero marks the slot as empty for OnTextureUpdated and TextureHandle.
    texture = 0;
}

// Creates the colour texture, the depth buffer and the framebuffer that joins them. The colour
// goes into the ordinary texture table under its own id, so materials and the overlay can sample a
// target like any other texture.
void GlRenderDevice::OnRenderTargetCreated(RenderTargetId id, const RenderTargetInfo& info) {
    // This reference stays valid through the SlotEntry call on mTargets below, because that is a
    // different table.
    uint32_t& color = SlotEntry(mTextures, info.Color.Value);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.Width, info.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A target has a single level, so the filter must be one without mipmaps; a mipmap filter
    // would make the texture incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    GlTarget& target = SlotEntry(mTargets, id.Value);
    glGenFramebuffers(1, &target.Fbo);
    glGenRenderbuffers(1, &target.Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, info.Width, info.Height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.Depth);
    // An incomplete framebuffer is only logged; its objects stay in the tables and are freed in
    // the usual way.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        RenderLogError("GlRenderDevice: render target framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderDevice::OnRenderTargetDestroyed(RenderTargetId id) {
    GlTarget& target = SlotEntry(mTargets, id.Value);
    glDeleteFramebuffers(1, &target.Fbo);
    glDeleteRenderbuffers(1, &target.Depth);
    target = GlTarget{};
    // The colour texture is found through the target's record, so that record must still exist
    // while this runs. Without it only the framebuffer and depth buffer are freed.
    const RenderTargetInfo* info = GetRenderTarget(id);
    if (info != nullptr) {
        uint32_t& color = SlotEntry(mTextures, info->Color.Value);
        glDeleteTextures(1, &color);
        color = 0;
    }
}

// Uploads the whole table again, which also allows its size to change. ToRgb8 yields red fastest,
// then green, then blue, matching the x, y, z texel order of glTexImage3D.
void GlRenderDevice::OnColorGradingLutChanged(const ColorGradingLut& lut) {
    const std::vector<uint8_t> texels = lut.ToRgb8();
    mLutSize = lut.Size();
    glBindTexture(GL_TEXTURE_3D, mLutTexture);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB8, mLutSize, mLutSize, mLutSize, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the filter from blending the brightest entries with the darkest ones at the
    // opposite face.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_3D, 0);
}

// Creates or resizes the screen-sized buffers: the scene with its depth, the graded result and,
// when wanted, the multisampled pair. Nothing happens while the size is unchanged, so BeginFrame
// can call it each frame.
void GlRenderDevice::EnsureSceneBuffer(glm::ivec2 size) {
    if (size == mSceneSize && mSceneFbo != 0) {
        return;
    }
    // Names are generated once. A resize only gives them new storage, so no old buffers need
    // deleting.
    if (mSceneFbo == 0) {
        glGenFramebuffers(1, &mSceneFbo);
        glGenTextures(1, &mSceneColor);
        glGenRenderbuffers(1, &mSceneDepth);
        glGenFramebuffers(1, &mPresentFbo);
        glGenRenderbuffers(1, &mPresentColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, mPresentColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, mPresentFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mPresentColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        RenderLogError("GlRenderDevice: present framebuffer incomplete");
    }
    mSceneSize = size;
    glBindTexture(GL_TEXTURE_2D, mSceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The grading pass maps one texel to one pixel, so no filtering is wanted.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, mSceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, mSceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mSceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mSceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        RenderLogError("GlRenderDevice: scene framebuffer incomplete");
    }
    if (mSamples > 0 && !EnsureMultisampleBuffer(size)) {
        // Setting this to 0 also turns off the resolve in EndFrame, and later resizes no longer
        // try.
        mSamples = 0;
        RenderLogInfo("GlRenderDevice: multisampling refused; drawing without anti-aliasing");
    }
}

// Allocates the multisampled colour and depth buffers, and returns false if the driver cannot
// provide them. On success mSamples becomes the count in use: a request for 8 on a driver limited
// to 4 leaves 4.
bool GlRenderDevice::EnsureMultisampleBuffer(glm::ivec2 size) {
    // glGetError hands out one recorded error per call, so it is drained until empty. An older
    // error would otherwise look like a failed allocation below.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(mSamples, static_cast<int>(maxSamples));
    // A single sample per pixel smooths nothing, so it counts as a refusal.
    if (samples < 2) return false;
    if (mMsaaFbo == 0) {
        glGenFramebuffers(1, &mMsaaFbo);
        glGenRenderbuffers(1, &mMsaaColor);
        glGenRenderbuffers(1, &mMsaaDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mMsaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mMsaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mMsaaDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Running out of memory shows up as a GL error, not necessarily as an incomplete framebuffer,
    // so both are tested. The names go back to 0 because they no longer exist.
    if (!complete || glGetError() != GL_NO_ERROR) {
        glDeleteFramebuffers(1, &mMsaaFbo);
        glDeleteRenderbuffers(1, &mMsaaColor);
        glDeleteRenderbuffers(1, &mMsaaDepth);
        mMsaaFbo = mMsaaColor = mMsaaDepth = 0;
        return false;
    }
    mSamples = samples;
    return true;
}

// Sends the global shader values to a program, which must be the one in use because glUniform
// writes there. Locations are cached by entry index and looked up again only when the layout
// version differs, so the version has to change whenever entries are added or reordered.
void GlRenderDevice::UploadGlobals(Program& program) {
    const GlobalShaderValues& globals = Globals();
    const auto& entries = globals.Entries();
    if (program.GlobalLayout != globals.LayoutVersion()) {
        program.GlobalLayout = globals.LayoutVersion();
        program.GlobalLocations.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            program.GlobalLocations[i] = glGetUniformLocation(program.Id, entries[i].Name.c_str());
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const GLint location = program.GlobalLocations[i];
        // A negative location means that this shader does not use the value.
        if (location < 0) {
            continue;
        }
        if (entries[i].Type == GlobalShaderValues::Kind::Float) {
            glUniform1f(location, entries[i].Value.x);
        } else {
            glUniform4fv(location, 1, glm::value_ptr(entries[i].Value));
        }
    }
}

// Returns the GL name for an id, or 0 when there is nothing to bind. GetTexture checks the full id
// first, since the slot alone does not tell an old id from the one now using the slot. Callers use
// 0 to switch texturing off in the shader.
uint32_t GlRenderDevice::TextureHandle(TextureId id) const {
    if (GetTexture(id) == nullptr) {
        return 0;
    }
    const size_t slot = SlotOf(id.Value);
    return slot < mTextures.size() ? mTextures[slot] : 0;
}

void GlRenderDevice::BeginFrame() {
    // A window that reports 0 x 0 still gets a 1 x 1 buffer, so the framebuffers keep a valid
    // size.
    const glm::ivec2 size = glm::max(ScreenSize(), glm::ivec2(1));
    EnsureSceneBuffer(size);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFbo());
    // glClear obeys the scissor rectangle and the depth mask. DrawCamera leaves the scissor test
    // on, so without these resets only part of the buffer might be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    const glm::vec4& clear = ClearColor();
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera into the scene buffer or its own target: clear, upload instances, set the
// camera-wide uniforms, then one instanced draw per batch. Batches are drawn in the order given,
// and transparency depends on DrawBatcher having put opaque ones first and the rest far to near.
void GlRenderDevice::DrawCamera(const RenderCamera& camera, const CameraDrawData& data) {
    GLuint fbo = DrawFbo();
    if (camera.Target.IsValid()) {
        const size_t slot = SlotOf(camera.Target.Value);
        fbo = slot < mTargets.size() ? mTargets[slot].Fbo : 0;
        // Framebuffer 0 is the window itself, so a camera whose target is gone draws nothing
        // instead of drawing there.
        if (fbo == 0) {
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(data.Viewport.x, data.Viewport.y, data.Viewport.z, data.Viewport.w);
    // The viewport does not limit glClear, but the scissor does; this keeps one camera's clear
    // from wiping the area of another.
    glScissor(data.Viewport.x, data.Viewport.y, data.Viewport.z, data.Viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.Clear) {
    case CameraClear::Color:
        glClearColor(camera.BackgroundColor.r, camera.BackgroundColor.g, camera.BackgroundColor.b,
                     camera.BackgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Sky:
        // Colour needs no clear because the sky covers the whole viewport. With the depth test off
        // the sky writes no depth either, so all later geometry can appear in front of it.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(mSky.Id);
        glUniform4fv(mUniforms.SkyTop, 1, glm::value_ptr(camera.SkyTopColor));
        glUniform4fv(mUniforms.SkyBottom, 1, glm::value_ptr(camera.SkyBottomColor));
        // The three vertices have no attributes, but a core profile still needs a vertex array
        // bound to draw.
        glBindVertexArray(mEmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    if (data.Batches.empty()) {
        return;
    }

    const size_t instanceBytes = data.Instances.size() * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
    if (instanceBytes > mInstanceBytes) {
        // Grows to at least double, so a slowly rising instance count does not allocate each
        // frame: with 8000 bytes held and 8080 needed, it takes 16000.
        mInstanceBytes = std::max(instanceBytes, mInstanceBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstanceBytes), nullptr, GL_STREAM_DRAW);
    }
    // Each camera overwrites the buffer from the start. GL runs commands in order, so draws
    // already issued for an earlier camera still see their own data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceBytes), data.Instances.data());

    const GLuint program = mMesh.Id;
    glUseProgram(program);
    UploadGlobals(mMesh);
    glUniformMatrix4fv(mUniforms.View, 1, GL_FALSE, glm::value_ptr(data.View));
    glUniformMatrix4fv(mUniforms.Projection, 1, GL_FALSE, glm::value_ptr(data.Projection));
    glUniform3fv(mUniforms.CameraPosition, 1, glm::value_ptr(camera.Position));
    const float lengthSq = glm::dot(data.Light.Direction, data.Light.Direction);
    // The shader wants the unit vector towards the light, so the direction is normalised and
    // reversed. A zero direction stays zero instead of becoming NaN through the division.
    const glm::vec3 toLight = lengthSq > 0.0f ? -data.Light.Direction / std::sqrt(lengthSq) : glm::vec3(0.0f);
    const glm::vec3 lightColor = glm::vec3(data.Light.Color) * data.Light.Intensity;
    glUniform3fv(mUniforms.ToLight, 1, glm::value_ptr(toLight));
    glUniform3fv(mUniforms.LightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mUniforms.AmbientColor, 1, glm::value_ptr(glm::vec3(data.Light.AmbientColor)));
    glUniform1i(mUniforms.FogEnabled, data.Fog.IsEnabled ? 1 : 0);
    glUniform3fv(mUniforms.FogColor, 1, glm::value_ptr(glm::vec3(data.Fog.Color)));
    glUniform2f(mUniforms.FogRange, data.Fog.Start, data.Fog.End);
    const GLint litLocation = mUniforms.Lit;
    const GLint textureLocation = mUniforms.UseTexture;
    const GLint bentLocation = mUniforms.WorldBent;
    const GLint scaleOffsetLocation = mUniforms.TextureScaleOffset;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clockwise triangles are the front faces here, the reverse of GL's default, so mesh indices
    // must follow that winding or culling removes the wrong side.
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : data.Batches) {
        const Material* material = GetMaterial(batch.Material);
        const size_t meshSlot = SlotOf(batch.Mesh.Value);
        // The lookups reject ids that are no longer known, and the bound check comes before
        // mMeshes is indexed.
        if (material == nullptr || GetMesh(batch.Mesh) == nullptr || meshSlot >= mMeshes.size()) {
            continue;
        }
        const GlMesh& mesh = mMeshes[meshSlot];
        if (mesh.Vao == 0 || mesh.IndexCount == 0) {
            continue;
        }
        // Transparent batches still test depth, so opaque geometry hides them, but they do not
        // write it. Otherwise a near transparent surface could block another one drawn after it.
        if (material->IsTransparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (material->IsDoubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // With no texture the handle is 0 and the flag tells the shader not to sample.
        const GLuint texture = TextureHandle(material->Texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(textureLocation, texture != 0 ? 1 : 0);
        glUniform1i(litLocation, material->IsLit ? 1 : 0);
        glUniform1i(bentLocation, material->IsWorldBent ? 1 : 0);
        glUniform4fv(scaleOffsetLocation, 1, glm::value_ptr(material->TextureScaleOffset));
        const glm::vec4* blendPhase = material->FindValue(kBlendPhaseName);
        const glm::vec4* blendColor = material->FindValue(kBlendColorName);
        // Uniforms keep their value between draws, so a material without these entries must send
        // the defaults, or it would inherit those of the batch before.
        glUniform1f(mUniforms.BlendPhase, blendPhase != nullptr ? blendPhase->x : -1.0f);
        glUniform4fv(mUniforms.BlendColor, 1, glm::value_ptr(blendColor != nullptr ? *blendColor : kDefaultBlendColor));

        glBindVertexArray(mesh.Vao);
        // An attribute pointer captures the array buffer bound at that moment, so the instance
        // buffer has to be bound first.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
        // The batch start is applied as a byte offset, since the draw call itself counts instances
        // from 0. With 80-byte instances and FirstInstance 3, the columns start at 240, 256, 272
        // and 288 and the colour at 304.
        const size_t base = static_cast<size_t>(batch.FirstInstance) * sizeof(DrawInstance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                  reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<void*>(base + offsetof(DrawInstance, Color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.InstanceCount));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Finishes the frame in a fixed order: resolve the samples, grade, draw the interface, fill the
// cover rectangles, copy to the window. Each step draws over the result of the one before, so the
// covers also hide the interface.
void GlRenderDevice::EndFrame() {
    const glm::ivec2 size = glm::max(ScreenSize(), glm::ivec2(1));
    const ColorGradingSettings& grading = GetColorGrading();
    if (mSamples > 0) {
        // The scissor test also limits blits, and the last camera may have left it on.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mMsaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mSceneFbo);
        // Resolving needs source and destination rectangles of equal size. Afterwards mSceneFbo
        // holds the plain image that the grading pass samples.
        glBlitFramebuffer(0, 0, mSceneSize.x, mSceneSize.y, 0, 0, mSceneSize.x, mSceneSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Grading that contributes nothing would copy the scene unchanged: the scene buffer is shown as it is.
    const bool graded = grading.IsEnabled && grading.Contribution > 0.0f;
    // Remembered beyond this frame, because ReadTargetPixels reads the screen from it.
    mShownFbo = graded ? mPresentFbo : mSceneFbo;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (graded) DrawGradingPass(grading);

    // The interface goes over the graded picture, so grading never tints it.
    if (Overlay() != nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, mShownFbo);
        glViewport(0, 0, mSceneSize.x, mSceneSize.y);
        DrawOverlay(*Overlay());
    }

    // Flat covers over the shown frame: a scissored clear fills each rectangle.
    const std::span<const ScreenRect> rects = ScreenRects();
    if (!rects.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, mShownFbo);
        glViewport(0, 0, mSceneSize.x, mSceneSize.y);
        // Rectangles are given in current window pixels, while the scene buffer keeps the size it
        // had in BeginFrame. If the scene is 1280 wide and the window is now 640, the scale is 2
        // and X 10 becomes 20.
        const float scaleX = static_cast<float>(mSceneSize.x) / static_cast<float>(size.x);
        const float scaleY = static_cast<float>(mSceneSize.y) / static_cast<float>(size.y);
        glEnable(GL_SCISSOR_TEST);
        for (const ScreenRect& rect : rects) {
            glScissor(static_cast<GLint>(rect.X * scaleX), static_cast<GLint>(rect.Y * scaleY),
                      static_cast<GLsizei>(rect.Width * scaleX), static_cast<GLsizei>(rect.Height * scaleY));
            glClearColor(rect.Colour.r, rect.Colour.g, rect.Colour.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, mShownFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The rectangles may differ in size after a resize during the frame; the blit then stretches
    // the picture to fit.
    glBlitFramebuffer(0, 0, mSceneSize.x, mSceneSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the scene through the colour table into the present buffer. A separate destination is
// needed because a texture must not be sampled while it is attached to the framebuffer being drawn
// to.
void GlRenderDevice::DrawGradingPass(const ColorGradingSettings& grading) {
    glBindFramebuffer(GL_FRAMEBUFFER, mPresentFbo);
    glViewport(0, 0, mSceneSize.x, mSceneSize.y);
    glUseProgram(mGrading.Id);
    glUniform1f(mUniforms.LutSize, static_cast<float>(mLutSize));
    glUniform1f(mUniforms.Contribution,
                grading.IsEnabled ? std::clamp(grading.Contribution, 0.0f, 1.0f) : 0.0f);
    // Units 0 and 1 match the uScene and uLut samplers set in Initialise.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mSceneColor);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_3D, mLutTexture);
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_3D, 0);
    // Leaves unit 0 active, because other code binds textures without choosing a unit first.
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

// Draws the interface commands in list order, so later ones cover earlier ones. It draws into
// whichever framebuffer and viewport EndFrame has bound, and resets scissor, blending and bindings
// when done.
void GlRenderDevice::DrawOverlay(const UiDrawList& overlay) {
    if (overlay.Commands.empty()) return;
    const size_t vertexBytes = overlay.Vertices.size() * sizeof(UiVertex);
    const size_t indexBytes = overlay.Indices.size() * sizeof(uint32_t);
    glBindVertexArray(mUiVao);
    glBindBuffer(GL_ARRAY_BUFFER, mUiVbo);
    if (vertexBytes > mUiVertexBytes) {
        // Grows by doubling, as the instance buffer does; the vertex array keeps pointing at the
        // same buffer name, so its layout stays valid.
        mUiVertexBytes = std::max(vertexBytes, mUiVertexBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mUiVertexBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), overlay.Vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mUiEbo);
    if (indexBytes > mUiIndexBytes) {
        mUiIndexBytes = std::max(indexBytes, mUiIndexBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mUiIndexBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), overlay.Indices.data());
    glUseProgram(mUi.Id);
    glUniform2f(mUiScreen, static_cast<float>(mSceneSize.x), static_cast<float>(mSceneSize.y));
    glEnable(GL_BLEND);
    // Straight colour over the picture; the destination alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& command : overlay.Commands) {
        // A negative clip width means no clipping, while a width of 0 hides the command
        // completely. The height is held at 0 or more because glScissor rejects negative sizes.
        // The rectangle goes to GL unchanged, so y counts from the bottom.
        if (command.Clip.z >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(command.Clip.x, command.Clip.y, std::max(0, command.Clip.z), std::max(0, command.Clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const GLuint texture = TextureHandle(command.Texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (texture != 0) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glUniform1i(mUiUseTexture, texture != 0 ? 1 : 0);
        glUniform1i(mUiShade, static_cast<int>(command.Shade));
        // The start is passed as a byte offset into the index buffer: FirstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(command.FirstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Reads a target, or the last shown screen when the id is not valid, as RGBA rows from the top.
// The caller must size rgba to width * height * 4 bytes beforehand, since glReadPixels writes
// straight into it. Returns false when there is nothing to read or GL reports an error.
bool GlRenderDevice::ReadTargetPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int width, int height) {
    while (glGetError() != GL_NO_ERROR) {
        // Drop errors of earlier calls so the result speaks for the read alone.
    }
    if (target.IsValid()) {
        const size_t slot = SlotOf(target.Value);
        if (slot >= mTargets.size() || mTargets[slot].Fbo == 0) {
            return false;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mTargets[slot].Fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        if (mShownFbo == 0 || mSceneSize != glm::ivec2(width, height)) {
            return false; // no frame yet at this size
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mShownFbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!target.IsValid() && mShownFbo == mSceneFbo) {
        // The grading pass writes opaque pixels; the ungraded screen must read back the same.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    // GL returns the bottom row first, so the rows are turned to match the top-first order used
    // for uploads.
    FlipRows(rgba, width, height);
    return glGetError() == GL_NO_ERROR;
}

} // namespace engine
