/*
 * Holds the GLSL 330 sources as raw string constants: a mesh pair, a full-screen triangle stage
 * that feeds vUv to the sky and grading fragment stages, and an interface pair. Vertex outputs
 * meet fragment inputs by name and type, so a varying renamed in one string must be renamed in its
 * partner. Each string starts with #version right after the raw-string opener, because no other
 * code may precede that directive.
 */
#include "engine/render/GlShaders.h"

namespace engine {

// A mat4 attribute takes four locations, so aWorld fills 4 to 7 and aInstanceColor has to sit at
// 8. The bend works in world space, before the view matrix, and grows with the square of the z
// distance: with _CurveScale 0.001 and _CurveStrengthY 2, a vertex 10 units away drops by 0.2. The
// inverse transpose keeps normals perpendicular under non-uniform scale.
const char* const kMeshVertexShader = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aWorld;
layout(location = 8) in vec4 aInstanceColor;

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCameraPosition;
uniform int uWorldBent;
uniform vec4 uTextureScaleOffset;
uniform float _CurveStrengthX;
uniform float _CurveStrengthY;
uniform float _CurveScale;

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;

vec2 BendOffset(float dz) {
    float d2 = dz * dz * _CurveScale;
    return vec2(-_CurveStrengthX * d2, -_CurveStrengthY * d2);
}

void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    if (uWorldBent != 0) {
        world.xy += BendOffset(world.z - uCameraPosition.z);
    }
    vec4 view = uView * world;
    gl_Position = uProjection * view;
    vNormal = transpose(inverse(mat3(aWorld))) * aNormal;
    vUv = aUv * uTextureScaleOffset.xy + uTextureScaleOffset.zw;
    vColor = aColor * aInstanceColor;
    vDepth = view.z;
}
)glsl";

// Texture, light, glow and fog apply in that order, so light does not dim the glow and fog covers
// both; only the vertex colour and texture affect alpha. Phase 0 already mixes in 30% of
// uBlendColor.a. A fog range of 20 to 60 gives 0.5 at depth 40, while a range of almost no width
// becomes a hard step instead of a division by zero.
const char* const kMeshFragmentShader = R"glsl(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;

uniform int uLit;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform int uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
// Below 0 the surface is plain; from 0 to 1 it glows towards uBlendColor (the power-up look).
uniform float uBlendPhase;
uniform vec4 uBlendColor;

out vec4 oColor;

void main() {
    vec4 color = vColor;
    if (uUseTexture != 0) {
        color *= texture(uTexture, vUv);
    }
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        color.rgb *= uAmbientColor + uLightColor * max(dot(n, uToLight), 0.0);
    }
    if (uBlendPhase >= 0.0) {
        color.rgb = mix(color.rgb, uBlendColor.rgb, uBlendColor.a * (0.3 + 0.7 * clamp(uBlendPhase, 0.0, 1.0)));
    }
    if (uFogEnabled != 0) {
        float range = uFogRange.y - uFogRange.x;
        float amount = range > 1e-6 ? clamp((vDepth - uFogRange.x) / range, 0.0, 1.0)
                                    : (vDepth >= uFogRange.y ? 1.0 : 0.0);
        color.rgb = mix(color.rgb, uFogColor, amount);
    }
    oColor = color;
}
)glsl";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so one triangle covers the screen and
// vUv runs from 0 to 1 over the visible part.
const char* const kFullScreenVertexShader = R"glsl(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)glsl";

const char* const kSkyFragmentShader = R"glsl(#version 330 core
in vec2 vUv;
uniform vec4 uSkyTop;
uniform vec4 uSkyBottom;
out vec4 oColor;
void main() {
    oColor = mix(uSkyBottom, uSkyTop, clamp(vUv.y, 0.0, 1.0));
}
)glsl";

// With a size of 32, channel value 0 samples at 0.5 / 32 and 1 at 31.5 / 32. Only the lookup is
// clamped; the mix starts from the unclamped scene colour.
const char* const kGradingFragmentShader = R"glsl(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler3D uLut;
uniform float uLutSize;
uniform float uContribution;
out vec4 oColor;
void main() {
    vec3 color = texture(uScene, vUv).rgb;
    // Texel centres: entry i sits at (i + 0.5) / size, as ColorGradingLut::Sample assumes.
    vec3 uvw = clamp(color, 0.0, 1.0) * ((uLutSize - 1.0) / uLutSize) + 0.5 / uLutSize;
    vec3 graded = texture(uLut, uvw).rgb;
    oColor = vec4(mix(color, graded, uContribution), 1.0);
}
)glsl";

// On an 800 x 600 screen (0, 0) maps to (-1, -1) and (400, 300) to the centre, so y grows upwards
// here.
const char* const kUiVertexShader = R"glsl(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Without a texture the texel is all ones, so shade 1 gives the plain vertex colour and shade 2
// gives zero alpha.
const char* const kUiFragmentShader = R"glsl(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uShade;
out vec4 fragColor;
void main() {
    vec4 texel = uUseTexture != 0 ? texture(uTexture, vUv) : vec4(1.0);
    if (uShade == 1) {
        fragColor = vec4(vColor.rgb, vColor.a * texel.a);
    } else if (uShade == 2) {
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - texel.a));
    } else {
        fragColor = vColor * texel;
    }
}
)glsl";

} // namespace engine
