/*
 * Turns a vertex and a fragment source into one linked GL program, or throws with the driver's
 * log. The constructor that takes defines only edits both sources and hands them to the plain one,
 * which compiles each stage, links them and lets the shader objects go. The setters write to
 * whichever program is in use, so Use has to come before Set.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace cw::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log; one zeroed char
    // at least keeps the result a valid empty string.
    std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it is copied out before the delete.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

// `source` with `defines` after its first line (the #version line, which must come first).
std::string WithDefines(const char* source, std::string_view defines) {
    std::string text(source);
    if (defines.empty()) return text;
    const std::size_t lineEnd = text.find('\n');
    // In "#version 330 core\n" the newline is at 17, so the defines go in at 18.
    text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, defines);
    return text;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view programName, const char* vertexSource, const char* fragmentSource,
                             std::string_view defines)
    : ShaderProgram(programName, WithDefines(vertexSource, defines).c_str(), WithDefines(fragmentSource, defines).c_str()) {}

ShaderProgram::ShaderProgram(std::string_view programName, const char* vertexSource, const char* fragmentSource)
    : name(programName) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // vs is a bare handle: without this catch a fragment shader that fails to compile would leak
    // it.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program = GlProgramName(glCreateProgram());
    glAttachShader(program.Get(), vs);
    glAttachShader(program.Get(), fs);
    glLinkProgram(program.Get());
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader " + name + " does not link: " + InfoLog(program.Get(), true));
}

GLint ShaderProgram::Location(const char* uniform) {
    if (auto it = locations.find(uniform); it != locations.end()) return it->second;
    // A -1 is remembered as well, so an absent uniform is asked for only once per key.
    const GLint at = glGetUniformLocation(program.Get(), uniform);
    locations.emplace(uniform, at);
    return at;
}

void ShaderProgram::Set(const char* uniform, const glm::mat3& m) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::Set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace cw::gl
