// The renderer's GLSL ES 3.00 sources. Kept to ES 3.0 features so a phone build can use them.
#pragma once

namespace platform::gl::shaders {

// Lit, flat-shaded meshes with distance fog: the sun, the ambient light and up to four point
// lights (kMaxLights of the renderer), each fading out smoothly at its range.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uSunDir;     // the way the light travels, unit
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;        // start, end
uniform int uLightCount;
uniform vec3 uLightPos[4];
uniform vec3 uLightColor[4];  // times the intensity
uniform float uLightRange[4];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
    // Ambient a little brighter from above, so faces turned away from the sun still read.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 light = ambient + uSunColor * sun;
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
        // Mostly by the angle to the light, a little all round, so a blast lights its whole spot.
        float facing = 0.25 + 0.75 * max(dot(n, d / max(dist, 0.001)), 0.0);
        light += uLightColor[i] * (fall * fall * facing);
    }
    vec3 lit = uColor.rgb * light;
    float fog = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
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
