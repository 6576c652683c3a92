/*
 * Compiles a vertex and a fragment shader and links them into the single GL program a GlProgram
 * owns. Build sends each stage through Compile, where 0 means failure with the error text already
 * filled in, then links the pair. The stored handle changes only after a successful link, so a
 * failed rebuild leaves the earlier program usable.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace eng {
namespace {

// The reported length counts the terminating null: a log of 5 characters arrives as 6 bytes, and
// the loop trims it back.
std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(size_t(len > 0 ? len : 0), '\0');
    if (len > 0) glGetShaderInfoLog(shader, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const char* library, const char* source, bool desktopGl, const char* name,
               std::string& error) {
    // Desktop 3.3 core accepts the same language once told so; precision
    // statements are legal there and ignored.
    const char* header = desktopGl ? "#version 330 core\n" : "#version 300 es\n";
    // GLSL wants #version ahead of other code, so the header leads; a null library becomes an
    // empty string, keeping the count at three.
    const char* parts[] = {header, library ? library : "", source};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + name +
                "' failed to compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs, bool desktopGl, std::string& error,
                      const char* fragmentLibrary) {
    GLuint v = Compile(GL_VERTEX_SHADER, nullptr, vs, desktopGl, name, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentLibrary, fs, desktopGl, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them once the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(size_t(len > 0 ? len : 0), '\0');
        if (len > 0) glGetProgramInfoLog(p, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = std::string("program '") + name + "' failed to link: " + log;
        glDeleteProgram(p);
        return false;
    }
    // Uniform locations fetched from the replaced program must be looked up again.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    return true;
}

} // namespace eng
