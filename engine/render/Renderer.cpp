#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/UiPass.h"
#include "engine/ui/UiLayer.h"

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
    bool reportedGlError = false;

    void DrawLayers(int width, int height);
};

namespace {

void RequireCoreContext() {
    const int version = epoxy_gl_version();
    if (version < 33)
        throw std::runtime_error("the renderer needs OpenGL 3.3 core; the current context offers " +
                                 (version > 0 ? std::to_string(version / 10) + "." + std::to_string(version % 10) : std::string("none")));
}

}  // namespace

Renderer::Renderer() : impl((RequireCoreContext(), std::make_unique<Impl>())) {
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Renderer: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              (vendor ? vendor : "an unknown device"));
}

Renderer::~Renderer() = default;

void Renderer::SetPointer(std::optional<glm::vec2> point) { impl->pointer = point; }

int Renderer::GetDrawnMeshCount() const { return impl->scene.GetDrawnCount(); }
int Renderer::GetDrawCallCount() const { return impl->scene.GetDrawCallCount(); }
const std::vector<DrawnText>& Renderer::GetDrawnTexts() const { return impl->ui.GetDrawnTexts(); }
void Renderer::SetInstancing(bool on) { impl->scene.SetInstancing(on); }
void Renderer::SetShadows(bool on) { impl->scene.SetShadows(on); }

void Renderer::DrawFrame(int renderWidth, int renderHeight, int windowWidth, int windowHeight) {
    Impl& d = *impl;
    d.target.Resize(renderWidth, renderHeight);
    d.target.Bind();
    const int width = d.target.GetWidth(), height = d.target.GetHeight();
    if (World* world = World::TryCurrent()) {
        d.scene.Draw(*world, width, height);
        d.ui.Begin(width, height);
        d.ui.DrawCanvases(d.pointer);
        d.DrawLayers(width, height);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        d.ui.Begin(width, height);
    }
    d.ui.End();
    d.drawn = true;
    if (windowWidth > 0 && windowHeight > 0) d.target.BlitToWindow(windowWidth, windowHeight);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !d.reportedGlError) {
        d.reportedGlError = true;
        Log::Error("Renderer: OpenGL reported error " + std::to_string(error) + " while drawing a frame");
    }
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
                   TextAnchor alignment, const glm::vec4& colour) override {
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
    width = impl->target.GetWidth();
    height = impl->target.GetHeight();
    return impl->target.Read();
}

}  // namespace cw
