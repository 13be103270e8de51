// Owns one OpenGL object name (buffer, vertex array, texture, framebuffer, renderbuffer, program)
// and deletes it with its context's delete call; move-only, so a name is never deleted twice.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace cw::gl {

// `Delete` is a function object taking the name; the wrappers below bind the matching glDelete*.
template <class Delete>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint name) : name(name) {}
    ~GlObject() { Release(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : name(std::exchange(other.name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Release();
            name = std::exchange(other.name, 0);
        }
        return *this;
    }

    GLuint Get() const { return name; }
    explicit operator bool() const { return name != 0; }

    void Release() {
        if (name) Delete{}(name);
        name = 0;
    }

private:
    GLuint name = 0;
};

struct DeleteBuffer { void operator()(GLuint n) const { glDeleteBuffers(1, &n); } };
struct DeleteVertexArray { void operator()(GLuint n) const { glDeleteVertexArrays(1, &n); } };
struct DeleteTexture { void operator()(GLuint n) const { glDeleteTextures(1, &n); } };
struct DeleteFramebuffer { void operator()(GLuint n) const { glDeleteFramebuffers(1, &n); } };
struct DeleteRenderbuffer { void operator()(GLuint n) const { glDeleteRenderbuffers(1, &n); } };
struct DeleteProgram { void operator()(GLuint n) const { glDeleteProgram(n); } };

using GlBuffer = GlObject<DeleteBuffer>;
using GlVertexArray = GlObject<DeleteVertexArray>;
using GlTexture = GlObject<DeleteTexture>;
using GlFramebuffer = GlObject<DeleteFramebuffer>;
using GlRenderbuffer = GlObject<DeleteRenderbuffer>;
using GlProgramName = GlObject<DeleteProgram>;

inline GlBuffer MakeBuffer() { GLuint n = 0; glGenBuffers(1, &n); return GlBuffer(n); }
inline GlVertexArray MakeVertexArray() { GLuint n = 0; glGenVertexArrays(1, &n); return GlVertexArray(n); }
inline GlTexture MakeTexture() { GLuint n = 0; glGenTextures(1, &n); return GlTexture(n); }
inline GlFramebuffer MakeFramebuffer() { GLuint n = 0; glGenFramebuffers(1, &n); return GlFramebuffer(n); }
inline GlRenderbuffer MakeRenderbuffer() { GLuint n = 0; glGenRenderbuffers(1, &n); return GlRenderbuffer(n); }

}  // namespace cw::gl
