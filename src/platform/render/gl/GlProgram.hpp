#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <string>
#include <string_view>
#include <unordered_map>

namespace sv::gl {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles (each body after the prelude of the current context's profile) and links; false
    // with the compiler's words in error.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;
    int Uniform(const char* name);
    unsigned id() const { return program_; }

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace sv::gl
