#pragma once
// GLSL ES 3.00 sources (the #version line is added when compiling).
// Attribute locations are fixed here and shared with the vertex layouts in
// gl_mesh_store.cpp and gl_renderer.cpp.

namespace eng::shaders {

enum Attribute : unsigned {
    kPosition = 0,
    kColor = 2,
    kModel0 = 3, // four columns: 3..6
    kInstanceColor = 7,
    kInstanceEmissiveLit = 8,
    kUiPosition = 0,
    kUiUv = 1,
    kUiColor = 2,
};

// Functions shared by fragment shaders; passed to GlProgram::Build as a library.
extern const char* const kVignetteLibrary;
// Goes before kVignetteLibrary in the builds that draw a vignette.
extern const char* const kVignetteDefine;
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace eng::shaders
