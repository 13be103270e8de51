// A linked GLSL program built from vertex and fragment source, with its uniform locations looked
// up once by name, so drawing code sets uniforms without string look-ups each frame.
#pragma once

#include "engine/render/gl/GlObject.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace cw::gl {

class ShaderProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log when either fails (the
    // sources are ours, so a failure is a programmer mistake or a driver without 3.3 core).
    ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    // The same with `defines` ("#define NAME\n" lines) put in after each source's #version line:
    // a variant of one source with its switches fixed when it is built. A software rasteriser
    // runs both sides of a branch on every pixel, so a switch set here costs nothing where a
    // uniform's would.
    ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string_view defines);

    void Use() const { glUseProgram(program.Get()); }
    // -1 when the program has no such active uniform (setting it is then a harmless no-op).
    GLint Location(const char* uniform);

    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat3& m);
    void Set(const char* uniform, const glm::mat4& m);

private:
    std::string name;
    GlProgramName program;
    // Keyed by the literal's address: callers pass string literals, which stay put.
    std::unordered_map<const char*, GLint> locations;
};

}  // namespace cw::gl
