#pragma once
// A linked shader program. Sources are written against GLSL ES 3.00 without a
// #version line; the right one is prepended for the context in use.
#include "engine/render/gl_headers.h"

#include <string>

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // On failure returns false and sets error to the stage, the program's name
    // and the driver's log. fragmentLibrary, when given, goes before the
    // fragment source (after the #version line).
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, bool desktopGl, std::string& error,
               const char* fragmentLibrary = nullptr);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint Handle() const { return program_; }

private:
    GLuint program_ = 0;
};

} // namespace eng
