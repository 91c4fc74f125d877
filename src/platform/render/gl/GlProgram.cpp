/*
 * Compiles a vertex and a fragment body into one GL program and remembers uniform locations by
 * name. Build has to succeed before Use or Uniform are of any use, and the context must be current
 * for all of them, including the destructor of a built program. A failed Build describes the stage
 * that failed in error, after the caller's program name.
 */
#include "platform/render/gl/GlProgram.hpp"

#include <epoxy/gl.h>

#include "platform/render/gl/GlShaders.hpp"

#include <vector>

namespace sv::gl {
namespace {
GLuint Compile(GLenum type, const char* src, std::string& log) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One zeroed byte at least, so an empty driver log still reads as an empty string.
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vs, const char* fs, std::string& error) {
    std::string log;
    const GlProfile profile = CurrentProfile();
    const std::string vertex = WithPrelude(profile, vs), fragment = WithPrelude(profile, fs);
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex.c_str(), log);
    if (!v) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), log);
    if (!f) {
        glDeleteShader(v);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(program_, len, nullptr, buf.data());
        error = std::string(name) + " program: " + buf.data();
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

// A name that isn't an active uniform gives -1, which is cached too; glUniform calls ignore that
// location.
int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace sv::gl
