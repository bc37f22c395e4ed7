// The renderer's GLSL ES 3.00 sources. Kept to ES 3.0 features so a phone build can use them.
#pragma once

#include <string>

namespace platform::gl::shaders {

// A lit or depth source with its version line and the variant's switches: SKINNED (joints
// place the vertices) and TEXTURED (a base colour texture).
inline std::string variant(const char* body, bool skinned, bool textured) {
    return std::string("#version 300 es\n") + (skinned ? "#define SKINNED\n" : "") + (textured ? "#define TEXTURED\n" : "") +
           body;
}

// Lit surfaces: the primitive meshes, and the models' meshes with their textures, unskinned or
// skinned on the GPU. The sources have no version line: variant() puts it first, with the
// variant's switches.
//
// Joint matrices are uniforms of mat3x4 (three vec4 each: the rows of the affine matrix), so 64
// joints take 192 of the 256 vertex uniform vectors that GLES 3 guarantees, and the view, shadow
// and sun uniforms fit beside them; a full mat4 each would take all 256 on its own. Uniforms
// rather than a texture or a uniform buffer keep one upload per instance and the plainest path on
// every GLES 3 / WebGL 2 driver.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef SKINNED
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat3x4 uJoints[64];
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;      // world to the shadow map: xy its texture, z its depth
uniform float uShadowOffset;     // metres along the normal the map is read at
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec3 vShadow;
void main() {
#ifdef SKINNED
    mat3x4 skin = aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y]
                + aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
    vec3 world = vec4(aPosition, 1.0) * skin;
    vec3 normal = vec4(aNormal, 0.0) * skin;
#else
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 normal = uNormalMatrix * aNormal;
#endif
    vWorld = world;
    vNormal = normal;
    vUv = aUv;
    // Reading the map a little off the surface keeps a face from shadowing itself (acne)
    // without pushing the caster's depth back, which would lift shadows off their feet.
    vShadow = (uShadowMatrix * vec4(world + normalize(normal) * uShadowOffset, 1.0)).xyz;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The sun (shadowed through the map, filtered), ambient light between the ground's and
// the sky's colour by the way a face turns, up to four point lights (kMaxLights of the renderer)
// each fading out smoothly at its range, and distance fog.
inline constexpr const char* kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uBaseTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowFade;     // camera distance where shadows start to fade, 1 / fade length
uniform vec3 uSunDir;         // the way the light travels, unit
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;     // ambient on faces turned up ...
uniform vec3 uGroundAmbient;  // ... and down
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;            // start, end
uniform int uLightCount;
uniform vec3 uLightPos[4];
uniform vec3 uLightColor[4];  // times the intensity
uniform float uLightRange[4];
uniform vec3 uRim;            // outline light, unlit (models only; black elsewhere)
out vec4 fragColor;
float sunLight() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    // One lookup filters 2x2 texels (the map compares linearly); a texel is a few centimetres,
    // under a pixel at the game's distances, so more taps would cost a software GPU dearly
    // for softness no one sees.
    float lit = texture(uShadowMap, vShadow);
    float fade = clamp((distance(vWorld, uCameraPos) - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    if (sun > 0.0) light += uSunColor * (sun * sunLight());
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
        // Mostly by the angle to the light, a little all round, so a blast lights its whole spot.
        float facing = 0.25 + 0.75 * max(dot(n, d / max(dist, 0.001)), 0.0);
        light += uLightColor[i] * (fall * fall * facing);
    }
#ifdef TEXTURED
    vec4 base = uColor * texture(uBaseTexture, vUv);
#else
    vec4 base = uColor;  // a texture lookup per pixel costs a software GPU dearly: only models have one
#endif
    float edge = 1.0 - max(dot(n, normalize(uCameraPos - vWorld)), 0.0);
    float fog = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(base.rgb * light + uRim * (edge * edge), uFogColor, fog), base.a);
}
)";

// The shadow map's depth, from the sun. No colour is written.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef SKINNED
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat3x4 uJoints[64];
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
void main() {
#ifdef SKINNED
    mat3x4 skin = aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y]
                + aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
    vec3 world = vec4(aPosition, 1.0) * skin;
#else
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// The 3D view drawn at a lower render scale, stretched over the picture.
inline constexpr const char* kUpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

// A full-screen triangle coloured by the direction of view: ground, horizon, zenith, sun glow.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55)) : mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
    c += uSunColor * pow(max(dot(dir, -uSunDir), 0.0), 48.0) * 0.45;
    fragColor = vec4(c, 1.0);
}
)";

// Camera-facing particle quads; the corner runs -1..1 and rounds the quad into a soft dot.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(1.0, 0.35, d));
}
)";

// UI quads on the screen or on a world panel: texture times colour, cut by the image's fill.
// The position is in rect space (pixels or panel units, y down); uLocal maps it to 0..1 of the
// image's rect for the fill test.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uMvp;
uniform vec4 uRect;       // x, y, w, h of the image's whole rect
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = (aPosition - uRect.xy) / max(uRect.zw, vec2(1e-6));
    gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFill;        // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform int uOrigin;      // 0 left, 1 right, 2 top, 3 bottom
uniform int uClockwise;
uniform float uAmount;
out vec4 fragColor;
const float TAU = 6.28318530718;
bool filled(vec2 p) {
    if (uFill == 1) return uOrigin == 1 ? p.x >= 1.0 - uAmount : p.x <= uAmount;
    if (uFill == 2) return uOrigin == 2 ? p.y <= uAmount : p.y >= 1.0 - uAmount;
    if (uFill == 3) {
        if (uAmount <= 0.0) return false;
        if (uAmount >= 1.0) return true;
        vec2 d = p - 0.5;
        vec2 s = uOrigin == 0 ? vec2(-1.0, 0.0) : uOrigin == 1 ? vec2(1.0, 0.0)
               : uOrigin == 2 ? vec2(0.0, -1.0) : vec2(0.0, 1.0);
        vec2 c = vec2(-s.y, s.x);   // a quarter turn clockwise on a y-down screen
        if (uClockwise == 0) c = -c;
        float a = atan(dot(d, c), dot(d, s));
        if (a < 0.0) a += TAU;
        return a <= uAmount * TAU;
    }
    return true;
}
void main() {
    if (!filled(vLocal)) discard;
    vec4 c = texture(uTexture, vUv) * uColor;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace platform::gl::shaders
