/*
 * Holds the GLSL text of the scene, shadow depth, sky and interface programs, as pieces to be
 * joined before compiling. The two mesh vertex stages place each instance by its model matrix; the
 * scene's fragments then light, shadow and fog it, while the depth pass keeps nothing but depth.
 * Scene and sky fragments end by calling Vignette, so the vignette library must come before them
 * in the same source. No piece has a #version line, so one must be put ahead of everything else.
 */
#include "engine/render/shaders.h"

namespace eng::shaders {

// The vignette is applied inside the scene and sky shaders rather than as a
// pass of its own: multiplying is linear, so it survives the blending of
// transparent items unchanged, and it saves a full-screen pass. Programs are
// built with and without PIPDASH_VIGNETTE: a software rasteriser runs the
// pow() of every pixel even behind a branch that skips it, so a frame without
// a vignette takes the build that has none.
const char* const kVignetteLibrary = R"(
precision highp float;
#ifdef PIPDASH_VIGNETTE
uniform vec4 uVignette;      // intensity * 3, smoothness * 5, 1 / width, 1 / height
uniform vec3 uVignetteColor;
vec3 Vignette(vec3 color) {
    if (uVignette.x <= 0.0) return color;
    vec2 d = abs(gl_FragCoord.xy * uVignette.zw - 0.5) * uVignette.x;
    float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignette.y);
    return color * mix(uVignetteColor, vec3(1.0), v);
}
#else
vec3 Vignette(vec3 color) { return color; }
#endif
)";

// Goes ahead of kVignetteLibrary, whose #ifdef is settled where it is read; placed after, it would
// leave the pass-through version and no vignette uniforms. With uVignette.x = 1.2 and y = 2, a
// corner pixel has d = (0.6, 0.6), so v = (1 - 0.72)^2, about 0.08, and takes mostly the vignette
// colour; at the centre v = 1 and the colour is unchanged.
const char* const kVignetteDefine = "#define PIPDASH_VIGNETTE 1\n";

// What every instanced draw reads per instance: the model matrix by columns,
// at the locations of the instance buffer's layout (Attribute in shaders.h,
// set up in gl_mesh_store.cpp). Both mesh programs, the scene's and the
// shadow depth pass, start with it, so the two cannot drift apart.
#define PIPDASH_INSTANCE_ATTRIBUTES                                                   \
    "layout(location = 0) in vec3 aPosition;\n"                                      \
    "layout(location = 3) in vec4 iModel0;\n"                                        \
    "layout(location = 4) in vec4 iModel1;\n"                                        \
    "layout(location = 5) in vec4 iModel2;\n"                                        \
    "layout(location = 6) in vec4 iModel3;\n"                                        \
    "mat4 InstanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }\n"
// The locations sit inside string literals, where the constants cannot reach, so this ties the two
// together. Columns 4 to 6, and the scene's own 2, 7 and 8, have to be kept in step by hand.
static_assert(kPosition == 0 && kModel0 == 3, "the instanced attribute block names these locations");

// The flat outputs carry spare values in their w parts, so a change of packing here must be
// matched in kSceneFragment, which reads them by position. Every vertex of a triangle writes the
// same flat values, so it does not matter which one the rasteriser takes them from. The alpha of
// iEmissiveLit is no opacity but the switch for lighting; opacity comes from the product of the
// vertex and instance colours.
const char* const kSceneVertex = PIPDASH_INSTANCE_ATTRIBUTES R"(
layout(location = 2) in vec4 aColor;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissiveLit;

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;      // world to shadow-map texture space
uniform float uShadowNormalOffset;
uniform float uShadowStrength;
uniform vec3 uLightToward;       // unit vector toward the light
uniform vec3 uLightColor;        // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;               // start, 1 / (end - start); 0 turns fog off
uniform vec3 uCameraPosition;

out vec3 vWorld;
out vec4 vColor;
flat out vec4 vEmissiveLit;
// The surface's place in the shadow map. The map's matrix is affine, so this
// interpolates exactly, and each pixel adds only its normal offset (a 3x3
// product) instead of a 4x4 one. The build without shadows never reads it
// and the linker drops it.
out vec3 vShadow;
// The frame's light, fog and camera, handed to the fragments as flat values
// rather than read there as uniforms: a software rasteriser of this
// generation (Mesa 22's llvmpipe) loads each uniform a fragment reads lane by
// lane, with a bounds check on each lane, which made those reads about as
// dear as the rest of the lit shader. A flat value costs one copy per
// triangle and one broadcast per block of pixels. They are the same floats,
// so the picture is the same bytes. What a build does not read, the linker
// drops.
flat out vec4 vLight;            // toward the light, shadow strength
flat out vec4 vLightColor;       // colour times intensity, normal offset
flat out vec4 vAmbientSky;       // sky ambient, fog start
flat out vec4 vAmbientGround;    // ground ambient, 1 / fog length
flat out vec3 vCamera;
flat out vec3 vFogColor;
flat out vec3 vShadowX;          // the shadow matrix's 3x3 part by columns
flat out vec3 vShadowY;
flat out vec3 vShadowZ;

// Kept small on purpose: software rasterisers run it on one thread for every
// vertex of every instance, while fragments are spread over all cores.
void main() {
    vec4 world = InstanceModel() * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * iColor;
    vEmissiveLit = iEmissiveLit;
    vShadow = (uShadowMatrix * world).xyz;
    vLight = vec4(uLightToward, uShadowStrength);
    vLightColor = vec4(uLightColor, uShadowNormalOffset);
    vAmbientSky = vec4(uAmbientSky, uFog.x);
    vAmbientGround = vec4(uAmbientGround, uFog.y);
    vCamera = uCameraPosition;
    vFogColor = uFogColor;
    vShadowX = uShadowMatrix[0].xyz;
    vShadowY = uShadowMatrix[1].xyz;
    vShadowZ = uShadowMatrix[2].xyz;
    gl_Position = uViewProj * world;
}
)";

// Shadow dims only the direct light, never the ambient, which blends from ground (n.y = -1) to sky
// (n.y = 1). The normal offset is applied once facing the light and twice at grazing angles. The
// rim fade takes the outer twentieth of the map: at p.x = 0.02 rim is 0.4, so full shadow still
// returns 0.6. Emission is added before fog, so glowing things fade with distance too; the
// vignette comes last and darkens the fogged result. Fog from 20 to 60 has scale 0.025, giving
// 0.25 at distance 30.
const char* const kSceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec4 vColor;
flat in vec4 vEmissiveLit;
flat in vec4 vLight;
flat in vec4 vLightColor;
flat in vec4 vAmbientSky;
flat in vec4 vAmbientGround;
flat in vec3 vCamera;
#ifdef PIPDASH_FOG
flat in vec3 vFogColor;
#endif

out vec4 fragColor;

// Built twice, with and without PIPDASH_SHADOWS: software rasterisers run
// both sides of a branch, so a switched-off shadow must not be in the code at all.
#ifdef PIPDASH_SHADOWS
in vec3 vShadow;
flat in vec3 vShadowX;
flat in vec3 vShadowY;
flat in vec3 vShadowZ;
uniform sampler2DShadow uShadowMap;

float Shadow(vec3 n, float lambert) {
    // Pushing the lookup point off the surface, more at grazing light, keeps
    // flat faces from shadowing themselves.
    vec3 p = vShadow + mat3(vShadowX, vShadowY, vShadowZ) * (n * (vLightColor.w * (2.0 - lambert)));
    // Outside the shadow box: lit. Near its rim the shadow fades out instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float rim = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
    if (rim <= 0.0 || p.z >= 1.0) return 1.0;
    // One bilinear comparison (four texels weighed): a software rasteriser
    // spends most of a frame's shading on these lookups.
    float s = textureLod(uShadowMap, p, 0.0);
    return mix(1.0, s, rim);
}
#endif

void main() {
    vec3 albedo = vColor.rgb;
    vec3 camera = vCamera;
    vec3 color;
    if (vEmissiveLit.a > 0.5) {
        // The face's own normal, from how the surface moves across the screen:
        // exact for flat faces, and the meshes need no normals at all. Only
        // faces toward the camera are drawn, so it is turned to face the camera.
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, camera - vWorld) < 0.0) n = -n;
        float lambert = max(dot(n, vLight.xyz), 0.0);
        float diffuse = lambert;
#ifdef PIPDASH_SHADOWS
        diffuse *= mix(1.0, Shadow(n, lambert), vLight.w);
#endif
        vec3 ambient = mix(vAmbientGround.rgb, vAmbientSky.rgb, n.y * 0.5 + 0.5);
        color = albedo * (ambient + vLightColor.rgb * diffuse);
    } else {
        color = albedo;
    }
    color += vEmissiveLit.rgb;
    // Built with and without PIPDASH_FOG: items wholly nearer than the fog's
    // start would only mix in nothing, so they take the build without it.
#ifdef PIPDASH_FOG
    float fog = clamp((distance(vWorld, camera) - vAmbientSky.w) * vAmbientGround.w, 0.0, 1.0);
    color = mix(color, vFogColor, fog);
#endif
    fragColor = vec4(Vignette(color), vColor.a);
}
)";

// Only the position is worked out, as the pass writes no colour. For lookups to agree, the
// uViewProj set here must describe the same light view as the scene's uShadowMatrix, which goes on
// from clip range -1..1 to texture range 0..1.
const char* const kDepthVertex = PIPDASH_INSTANCE_ATTRIBUTES R"(
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (InstanceModel() * vec4(aPosition, 1.0));
}
)";

// Empty because depth is written from gl_Position without help, yet an OpenGL ES program needs a
// fragment stage to link.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle over the whole screen at the far plane. Points of the far
// plane map linearly to the screen, so the view ray can be found per vertex
// and interpolated instead of unprojected for every pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec3 vRay;
// Flat, not read as uniforms by the fragments: see the scene's vertex shader.
flat out vec3 vSkyTop;
flat out vec3 vSkyHorizon;
void main() {
    vSkyTop = uSkyTop;
    vSkyHorizon = uSkyHorizon;
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. Up to -0.05 the
// sky is pure horizon colour, at 0.225 an even mix, and from 0.5 (30 degrees up) pure top colour.
// The noise, less its half, shifts a channel by at most half an 8-bit step, so it breaks up bands
// without changing the average shade.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vRay;
flat in vec3 vSkyTop;
flat in vec3 vSkyHorizon;
out vec4 fragColor;
void main() {
    float up = normalize(vRay).y;
    // Starting just below the horizon with zero slope leaves no visible crease
    // where the sky meets the ground line.
    vec3 sky = mix(vSkyHorizon, vSkyTop, smoothstep(-0.05, 0.5, up));
    // A little noise stops the gradient from banding on 8-bit screens. An
    // interleaved gradient (two fract()s of a dot product) rather than a hash
    // through sin(): a software rasteriser computes sin() as a long polynomial
    // for every sky pixel, and the pattern it leaves is as even.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(Vignette(sky + (noise - 0.5) / 255.0), 1.0);
}
)";

// Positions come in pixels from the bottom-left, Y up: on an 800 by 600 screen (200, 450) becomes
// (-0.5, 0.5). Locations 1 and 2 mean something else than in the mesh programs, so this needs its
// own vertex layout.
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

// The tint itself must not be premultiplied, since its alpha is multiplied in here. A half-covered
// white texel (0.5 in all four channels) under red at alpha 0.5 gives (0.25, 0, 0, 0.25). The
// result is premultiplied as well, so blending must add it as it is and scale only what lies
// beneath by one minus its alpha.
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

#undef PIPDASH_INSTANCE_ATTRIBUTES

} // namespace eng::shaders
