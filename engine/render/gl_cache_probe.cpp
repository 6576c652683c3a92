/*
 * Builds the UI program untimed, then times the shadow depth build alone, in milliseconds. Without
 * a version string, or when either build fails, the answer is -1.
 */
#include "engine/render/gl_cache_probe.h"

#include <chrono>
#include <cstring>
#include <string>

#include "engine/render/gl_program.h"
#include "engine/render/shaders.h"

namespace eng {

double TimeSecondProgramBuild() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return -1.0;
    // An ES context's version string starts with "OpenGL ES", a desktop one with its number, so
    // nine characters tell them apart.
    const bool desktopGl = std::strncmp(version, "OpenGL ES", 9) != 0;
    GlProgram program, second;
    std::string error;
    // The same names and sources as the renderer's, so the same cache entries.
    if (!program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, desktopGl, error)) return -1.0;
    const auto began = std::chrono::steady_clock::now();
    if (!second.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, desktopGl, error)) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

} // namespace eng
