/*
 * Manages an offscreen colour texture and depth-stencil buffer as one framebuffer. Resize has to
 * come first, as it creates the objects that Bind, BlitToWindow and Read use. Bind directs drawing
 * to them, BlitToWindow copies the colour out, and Read returns it flipped for image use. The last
 * two change the framebuffer binding, so Bind is needed again before more offscreen drawing.
 */
#include "engine/render/gl/RenderTarget.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace cw::gl {

void RenderTarget::Resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (framebuffer && w == width && h == height) return;
    width = w;
    height = h;
    // Assigning a new handle deletes the old object, so a resize doesn't pile up GPU memory.
    // Earlier contents are lost.
    framebuffer = MakeFramebuffer();
    colour = MakeTexture();
    depth = MakeRenderbuffer();
    glBindTexture(GL_TEXTURE_2D, colour.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is incomplete (status " + std::to_string(status) + ")");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glViewport(0, 0, width, height);
}

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An equal size is copied texel for texel; any other, such as 1280 x 720 onto 2560 x 1440, is
    // blended linearly.
    const bool sameSize = windowWidth == width && windowHeight == height;
    glBlitFramebuffer(0, 0, width, height, 0, 0, std::max(1, windowWidth), std::max(1, windowHeight), GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<unsigned char> RenderTarget::Read() const {
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Before the first Resize both sizes are 0, so this returns an empty vector.
    if (!framebuffer) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL hands rows bottom first; images are stored top first.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<unsigned char> swap(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 trade places, and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + std::size_t(y) * row;
        unsigned char* b = pixels.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

}  // namespace cw::gl
