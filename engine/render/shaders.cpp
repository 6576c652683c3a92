#include "engine/render/shaders.h"

namespace eng::shaders {

const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissiveLit;

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;      // world to shadow-map texture space
uniform float uShadowNormalOffset;
uniform vec3 uLightToward;       // unit vector toward the light

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissiveLit;
out vec3 vShadow;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For a rotation-and-scale matrix the inverse transpose is M * S^-2, so
    // dividing by the squared column lengths avoids an inverse per vertex.
    mat3 m = mat3(model);
    vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal * invScale2));
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor * iColor;
    vEmissiveLit = iEmissiveLit;
    // Pushing the lookup point off the surface, more at grazing light, keeps
    // flat faces from shadowing themselves.
    float grazing = 1.0 - clamp(dot(n, uLightToward), 0.0, 1.0);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset * (0.5 + grazing), 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissiveLit;
in vec3 vShadow;

uniform vec3 uLightToward;
uniform vec3 uLightColor;        // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;               // start, 1 / (end - start); 0 turns fog off
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;

out vec4 fragColor;

float Shadow() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadow;
    // Outside the shadow box: lit. Near its rim the shadow fades out instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float rim = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
    if (rim <= 0.0 || p.z >= 1.0) return 1.0;
    // Four bilinear comparisons half a texel apart cover a 3x3 texel area: a soft edge for the cost of four taps.
    vec2 o = uShadowTexel * 0.5;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z))
            + texture(uShadowMap, vec3(p.xy + vec2( o.x, -o.y), p.z))
            + texture(uShadowMap, vec3(p.xy + vec2(-o.x,  o.y), p.z))
            + texture(uShadowMap, vec3(p.xy + vec2( o.x,  o.y), p.z));
    return mix(1.0, s * 0.25, rim);
}

void main() {
    vec3 albedo = vColor.rgb;
    vec3 color;
    if (vEmissiveLit.a > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uLightToward), 0.0);
        if (diffuse > 0.0) diffuse *= mix(1.0, Shadow(), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = albedo * (ambient + uLightColor * diffuse);
    } else {
        color = albedo;
    }
    color += vEmissiveLit.rgb;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    color = mix(color, uFogColor, fog);
    fragColor = vec4(color, vColor.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle that covers the screen; vNdc is the clip-space position.
const char* const kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    // Most of the colour change happens just above the horizon, like a real sky.
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.55);
    vec3 sky = mix(uSkyHorizon, uSkyTop, t);
    // A little noise stops the gradient from banding on 8-bit screens.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(sky + (noise - 0.5) / 255.0, 1.0);
}
)";

// Multiplied into the picture (blend: zero, source colour): the centre stays
// as it is, corners go toward the vignette colour.
const char* const kVignetteFragment = R"(
precision highp float;
in vec2 vNdc;
uniform float uIntensity;
uniform float uSmoothness;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    vec2 d = abs(vNdc * 0.5) * uIntensity * 3.0;
    float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uSmoothness * 5.0);
    fragColor = vec4(mix(uColor, vec3(1.0), v), 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Textures are premultiplied, so the tint's alpha scales colour and coverage alike.
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * vColor.rgb * vColor.a, t.a * vColor.a);
}
)";

} // namespace eng::shaders
