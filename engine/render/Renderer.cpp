#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/render/gl/FrameSignature.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/UiPass.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cw {

struct Renderer::Impl {
    gl::RenderTarget target;
    gl::ScenePass scene;
    gl::UiPass ui;
    std::optional<glm::vec2> pointer;
    bool drawn = false;
    // The UI hid the whole screen last frame, so no camera was drawn.
    bool sceneCovered = false;
    std::uint64_t lastSignature = 0;  // of the last frame drawn
    bool reportedGlError = false;
    // The window's framebuffer has a depth buffer fine enough to draw the scene in (asked once).
    std::optional<bool> windowTakesScene;
    // The last frame was drawn straight into the window, not into `target`, and the size it
    // was drawn at (ReadPixels draws it again into `target` to read it).
    bool drewIntoWindow = false;
    int drawnWidth = 0, drawnHeight = 0;
    bool keepOffscreen = false;  // set while ReadPixels draws the frame again

    bool WindowTakesScene();

    void DrawLayers(int width, int height);
};

namespace {

// Asked with the window's framebuffer bound.
bool DefaultFramebufferHasDepth(int bits) {
    GLint depth = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    return glGetError() == GL_NO_ERROR && depth >= bits;
}

void RequireCoreContext() {
    // The version arrives as major times ten plus minor: 3.3 is 33, and 21 is reported as 21 / 10
    // = 2 and 21 % 10 = 1.
    const int version = epoxy_gl_version();
    if (version < 33)
        throw std::runtime_error("the renderer needs OpenGL 3.3 core; the current context offers " +
                                 (version > 0 ? std::to_string(version / 10) + "." + std::to_string(version % 10) : std::string("none")));
}

}  // namespace

// The comma operator runs the check before make_unique, so on an old context it throws before any
// member of Impl is constructed.
Renderer::Renderer() : impl((RequireCoreContext(), std::make_unique<Impl>())) {
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Renderer: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              (vendor ? vendor : "an unknown device"));
}

// Defaulted here, where Impl is complete, because unique_ptr can't delete an incomplete type. The
// context must still be current, since the target's handles call glDelete* as they go.
Renderer::~Renderer() = default;

void Renderer::SetPointer(std::optional<glm::vec2> point) { impl->pointer = point; }

int Renderer::GetDrawnMeshCount() const { return impl->sceneCovered ? 0 : impl->scene.GetDrawnCount(); }
int Renderer::GetDrawCallCount() const { return impl->sceneCovered ? 0 : impl->scene.GetDrawCallCount(); }
bool Renderer::WasSceneCovered() const { return impl->sceneCovered; }
const std::vector<DrawnText>& Renderer::GetDrawnTexts() const { return impl->ui.GetDrawnTexts(); }
void Renderer::SetInstancing(bool on) { impl->scene.SetInstancing(on); }
void Renderer::SetShadows(bool on) { impl->scene.SetShadows(on); }

bool Renderer::Impl::WindowTakesScene() {
    if (!windowTakesScene) {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        while (glGetError() != GL_NO_ERROR) {}
        windowTakesScene = DefaultFramebufferHasDepth(24);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }
    return *windowTakesScene;
}

bool Renderer::DrawFrame(int renderWidth, int renderHeight, int windowWidth, int windowHeight, bool onlyIfChanged) {
    Impl& d = *impl;
    // Drawn at the window's own size, the frame goes straight into the window: copying a
    // finished drawing over would be one more pass over every pixel, on a software renderer
    // the cost of a fair part of the scene.
    const bool intoWindow = !d.keepOffscreen && windowWidth > 0 && windowHeight > 0 && std::max(1, renderWidth) == windowWidth &&
                            std::max(1, renderHeight) == windowHeight && d.WindowTakesScene();
    if (!intoWindow) d.target.Resize(renderWidth, renderHeight);
    const int width = intoWindow ? windowWidth : d.target.GetWidth(), height = intoWindow ? windowHeight : d.target.GetHeight();
    World* world = World::TryCurrent();
    // A camera whose whole picture an opaque screen hides (a menu over the character's stage) is
    // not drawn: on the software renderer it would cost the frame's most for nothing seen.
    d.sceneCovered = world && UiSystem::IsScreenCovered();

    // What this frame would show, without drawing it: a still screen is drawn once, not sixty
    // times a second.
    gl::FrameSignature signature;
    signature.Add(world != nullptr);
    signature.Add(d.sceneCovered);
    signature.Add(windowWidth);
    signature.Add(windowHeight);
    if (world && !d.sceneCovered) signature.Add(d.scene.Prepare(*world, width, height));
    d.ui.BeginSignature(width, height);
    if (world) {
        d.ui.DrawCanvases(d.pointer);
        d.DrawLayers(width, height);
    }
    signature.Add(d.ui.EndSignature());
    if (onlyIfChanged && d.drawn && signature.Value() == d.lastSignature) {
        d.ui.EndSkippedFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    d.lastSignature = signature.Value();

    if (intoWindow) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else {
        d.target.Bind();
    }
    // The 3D scene in three steps after the clear: collect what is to be drawn, sort it, submit
    // it. Without a world or a camera the drawing stays black.
    d.scene.ClearTarget();
    if (world && !d.sceneCovered && d.scene.CollectItems(*world, width, height)) {
        d.scene.SortItems();
        d.scene.SubmitItems();
    } else {
        d.scene.ClearColour();
    }
    // The UI over it: the canvases, then the UI's layers (the advert stand-in's banners and
    // full-screen advert).
    d.ui.Begin(width, height);
    if (world) {
        d.ui.DrawCanvases(d.pointer);
        d.DrawLayers(width, height);
    }
    d.ui.End();
    d.drawn = true;
    d.drewIntoWindow = intoWindow;
    d.drawnWidth = renderWidth;
    d.drawnHeight = renderHeight;
    if (!intoWindow && windowWidth > 0 && windowHeight > 0) d.target.BlitToWindow(windowWidth, windowHeight);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !d.reportedGlError) {
        d.reportedGlError = true;
        Log::Error("Renderer: OpenGL reported error " + std::to_string(error) + " while drawing a frame");
    }
    return true;
}

// The UI's layers (an advert, banners) drawn by the UI pass over every canvas.
void Renderer::Impl::DrawLayers(int width, int height) {
    struct Painter : UiLayerPainter {
        gl::UiPass& ui;
        explicit Painter(gl::UiPass& pass) : ui(pass) {}
        void Fill(const Rect& rect, const glm::vec4& colour, float cornerRadius) override {
            if (cornerRadius > 0.0f) ui.DrawShape(rect, colour, {gl::SpriteShape::Rounded}, std::nullopt, cornerRadius);
            else ui.DrawShape(rect, colour, {});
        }
        void Label(const std::string& text, const std::string& font, FontStyle style, int pixelSize, const Rect& rect,
                   TextAlign alignment, const glm::vec4& colour) override {
            ui.DrawText(text, font, style, pixelSize, rect, alignment, false, colour);
        }
    } painter(ui);
    UiLayers::Draw(painter, {float(width), float(height)});
}

std::vector<unsigned char> Renderer::ReadPixels(int& width, int& height) {
    if (!impl->drawn) {
        width = height = 0;
        return {};
    }
    // A frame drawn into the window may be gone from it (swapped, or covered): draw it again
    // where it can be read. The World has not moved on since, so the picture is the same.
    if (impl->drewIntoWindow) {
        impl->keepOffscreen = true;
        DrawFrame(impl->drawnWidth, impl->drawnHeight, 0, 0);
        impl->keepOffscreen = false;
    }
    width = impl->target.GetWidth();
    height = impl->target.GetHeight();
    return impl->target.Read();
}

}  // namespace cw
