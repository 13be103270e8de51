// Draws the current World with OpenGL 3.3 core: the 3D scene through the main camera, every
// canvas, then the UI's layers over them (UiLayers: an advert, banners), into an offscreen drawing of a chosen size that
// is then scaled onto the window, or straight into the window when the sizes are the same and the
// window has a depth buffer. Screenshots read the drawing back (drawing it again offscreen when it
// went into the window).
#pragma once

#include "engine/render/DrawnText.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace cw {

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context (throws std::runtime_error naming what is missing
    // when the context is older or a shader does not build). GPU resources are made on first use.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the current World: 3D through Camera::Viewing(), every Canvas, then the UI's layers,
    // into a drawing of renderWidth x renderHeight (an offscreen framebuffer), scaled onto the
    // window's drawable of windowWidth x windowHeight (stretched: keep their aspects equal; 0 or
    // less skips the copy, for offscreen use). At the window's own size (and with a window whose
    // framebuffer has a 24-bit depth buffer) it is drawn into the window's framebuffer instead. The UI is laid out by UiSystem at its screen size
    // and mapped onto the drawing, so set UiSystem's screen size to the drawing size for pointer
    // input to line up. Leaves the window's framebuffer bound. With `onlyIfChanged`, a frame whose
    // picture would be the last one's again (the same camera, meshes, lights and UI shapes, at
    // the same size) is not drawn, and false says so: the window keeps showing the last one.
    bool DrawFrame(int renderWidth, int renderHeight, int windowWidth, int windowHeight, bool onlyIfChanged = false);
    // The last frame at drawing size, RGBA, top row first (empty, 0 x 0, before the first frame).
    std::vector<unsigned char> ReadPixels(int& width, int& height);

    // Where the mouse hovers, in UI screen points (origin bottom-left), for button highlights;
    // nothing when it is outside the window or on a touch screen.
    void SetPointer(std::optional<glm::vec2> point);
    // Mesh renderers the last frame sent to the GPU (after culling).
    int GetDrawnMeshCount() const;
    // Draw calls the last frame's 3D scene took (the sun's shadow map, the meshes, the sky):
    // meshes of one kind share an instanced call.
    int GetDrawCallCount() const;
    // Whether the last frame drew no camera because an opaque screen hid the whole picture.
    bool WasSceneCovered() const;
    // For comparison: off draws each mesh renderer with its own call (on by default); shadows
    // off leaves the sun unblocked (on by default).
    void SetInstancing(bool on);
    // Every text the last frame drew: its box and the block it took, in drawing pixels, and the
    // pixel size it was drawn at (the UI's text scale included).
    const std::vector<DrawnText>& GetDrawnTexts() const;
    void SetShadows(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace cw
