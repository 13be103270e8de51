// The offscreen framebuffer the game draws into at its drawing size (colour and depth), then
// scaled onto the window; screenshots read it back at that size.
#pragma once

#include "engine/render/gl/GlObject.h"

#include <vector>

namespace cw::gl {

class RenderTarget {
public:
    // Reallocates only when the size changes. Sizes below 1 count as 1.
    void Resize(int width, int height);
    void Bind() const;
    // Scales the whole target onto the default framebuffer's `width` x `height`.
    void BlitToWindow(int width, int height) const;
    // RGBA, top row first.
    std::vector<unsigned char> Read() const;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    GlFramebuffer framebuffer;
    GlTexture colour;
    GlRenderbuffer depth;
    int width = 0;
    int height = 0;
};

}  // namespace cw::gl
