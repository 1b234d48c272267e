#pragma once

namespace engine {

// GLSL 330 sources of the GL device. The world bend in kMeshVertexShader is BendOffset of
// WorldBend.h written in GLSL; keep the two identical.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Full-screen triangle from gl_VertexID, shared by the sky and the grading pass.
extern const char* const kFullScreenVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kGradingFragmentShader;

// The interface: screen-pixel quads with a texture, a shade (0 image, 1 glyph coverage, 2 hole).
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

} // namespace engine
