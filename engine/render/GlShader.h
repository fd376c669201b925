#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace ll {

// A linked GL ES program. Compile errors are logged with the driver's message and leave the
// program invalid (id 0), so a broken shader draws nothing instead of crashing.
class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// `source` with `defines` (whole lines, each ending in a line break) right after its version
// line: one source built in variants that leave out what a variant does not need.
std::string WithDefines(std::string_view source, std::string_view defines);

}  // namespace ll
