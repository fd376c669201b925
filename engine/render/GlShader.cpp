/*
 * Compiles and links a vertex and fragment shader pair into one GL program, and splices
 * preprocessor defines into shader source. Build sends both stages through Compile, links them and
 * takes over the new program only once the link has succeeded. A stage or link that fails is
 * logged with the driver's text from InfoLog, and Build returns false.
 */
#include "engine/render/GlShader.h"

#include <vector>

#include "engine/core/Log.h"

namespace ll {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null and is 0 without a log; one zeroed char at least
  // keeps the text a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string message(text.data());
  for (char& c : message) {
    if (c == '\n') c = ' ';  // one log line per failure
  }
  return message;
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Checked after both compiles, so one attempt logs the errors of both stages.
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader '" + name + "' does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  // Replaced only now: a failed rebuild keeps the earlier program.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

std::string WithDefines(std::string_view source, std::string_view defines) {
  const std::size_t newline = source.find('\n');
  // GLSL wants #version first, so the defines follow it: in "#version 300 es" the line break is at
  // 15 and the split at 16.
  const std::size_t lineEnd = newline == std::string_view::npos ? source.size() : newline + 1;
  return std::string(source.substr(0, lineEnd)) + std::string(defines) + std::string(source.substr(lineEnd));
}

}  // namespace ll
