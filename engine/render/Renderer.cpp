#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/render/gl/FrameSignature.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/UiPass.h"
#include "engine/services/AdsOverlay.h"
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

    void DrawAdvert(int width, int height);
    void DrawBanners(int width, int height);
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

int Renderer::GetDrawnMeshCount() const { return impl->sceneCovered ? 0 : impl->scene.GetDrawnCount(); }
int Renderer::GetDrawCallCount() const { return impl->sceneCovered ? 0 : impl->scene.GetDrawCallCount(); }
bool Renderer::WasSceneCovered() const { return impl->sceneCovered; }
const std::vector<DrawnText>& Renderer::GetDrawnTexts() const { return impl->ui.GetDrawnTexts(); }
void Renderer::SetInstancing(bool on) { impl->scene.SetInstancing(on); }
void Renderer::SetShadows(bool on) { impl->scene.SetShadows(on); }

bool Renderer::DrawFrame(int renderWidth, int renderHeight, int windowWidth, int windowHeight, bool onlyIfChanged) {
    Impl& d = *impl;
    d.target.Resize(renderWidth, renderHeight);
    const int width = d.target.GetWidth(), height = d.target.GetHeight();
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
    if (world) d.ui.DrawCanvases(d.pointer);
    d.DrawBanners(width, height);
    d.DrawAdvert(width, height);
    signature.Add(d.ui.EndSignature());
    if (onlyIfChanged && d.drawn && signature.Value() == d.lastSignature) {
        d.ui.EndSkippedFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    d.lastSignature = signature.Value();

    d.target.Bind();
    // The 3D scene in three steps after the clear: collect what is to be drawn, sort it, submit
    // it. Without a world or a camera the drawing stays black.
    d.scene.ClearTarget();
    if (world && !d.sceneCovered && d.scene.CollectItems(*world, width, height)) {
        d.scene.SortItems();
        d.scene.SubmitItems();
    }
    // The UI over it: the canvases, the advert stand-in's banners and full-screen advert.
    d.ui.Begin(width, height);
    if (world) d.ui.DrawCanvases(d.pointer);
    d.DrawBanners(width, height);
    d.DrawAdvert(width, height);
    d.ui.End();
    d.drawn = true;
    if (windowWidth > 0 && windowHeight > 0) d.target.BlitToWindow(windowWidth, windowHeight);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !d.reportedGlError) {
        d.reportedGlError = true;
        Log::Error("Renderer: OpenGL reported error " + std::to_string(error) + " while drawing a frame");
    }
    return true;
}

// The stand-in's banners: a light strip with a small "Ad" badge, plainly a test advert.
void Renderer::Impl::DrawBanners(int width, int height) {
    for (const AdsOverlay::BannerStrip& banner : AdsOverlay::GetBanners({float(width), float(height)})) {
        const Rect& r = banner.rect;
        const float border = std::max(1.0f, std::round(r.size.y * 0.04f));
        ui.DrawShape(r, {0.55f, 0.58f, 0.62f, 1.0f}, {});
        ui.DrawShape({r.min + glm::vec2(border), r.size - glm::vec2(2.0f * border)}, {0.96f, 0.96f, 0.93f, 1.0f}, {});
        const float badgeSide = std::round(r.size.y * 0.36f);
        const Rect badge{{r.min.x + border * 2.0f, r.Max().y - border * 2.0f - badgeSide}, {badgeSide * 1.4f, badgeSide}};
        ui.DrawShape(badge, {0.95f, 0.7f, 0.1f, 1.0f}, {gl::SpriteShape::Rounded}, std::nullopt, badgeSide * 0.2f);
        ui.DrawText("Ad", "DejaVuSans-Bold", FontStyle::Bold, std::max(6, int(badgeSide * 0.7f)), badge, TextAnchor::MiddleCenter,
                    false, {0.1f, 0.1f, 0.1f, 1});
        const Rect text{{badge.Max().x + border, r.min.y}, {r.Max().x - badge.Max().x - 2.0f * border, r.size.y}};
        ui.DrawText("Test banner advert", "DejaVuSans", FontStyle::Normal, std::max(6, int(r.size.y * 0.34f)), text,
                    TextAnchor::MiddleCenter, false, {0.15f, 0.17f, 0.2f, 1});
    }
}

void Renderer::Impl::DrawAdvert(int width, int height) {
    const auto view = AdsOverlay::GetView({float(width), float(height)});
    if (!view) return;
    const float h = float(height);
    const auto pixels = [h](float fraction) { return std::max(8, int(std::lround(fraction * h))); };
    ui.DrawShape(view->panel, {0.03f, 0.04f, 0.06f, 0.96f}, {});
    const glm::vec2 centre = view->panel.Center();
    const glm::vec2 cardSize{std::min(view->panel.size.x * 0.6f, h * 1.1f), h * 0.42f};
    const Rect card{centre - cardSize * 0.5f, cardSize};
    ui.DrawShape(card, {0.14f, 0.18f, 0.26f, 1.0f}, {gl::SpriteShape::Rounded}, std::nullopt, h * 0.03f);
    const Rect upper{{card.min.x, card.min.y + card.size.y * 0.5f}, {card.size.x, card.size.y * 0.5f}};
    const Rect lower{card.min, {card.size.x, card.size.y * 0.5f}};
    ui.DrawText(view->title, "DejaVuSans-Bold", FontStyle::Bold, pixels(0.075f), upper, TextAnchor::MiddleCenter, false,
                {1, 1, 1, 1});
    const std::string countdown = "Ends in " + std::to_string(view->secondsLeft) + " s";
    ui.DrawText(countdown, "DejaVuSans", FontStyle::Normal, pixels(0.05f), lower, TextAnchor::MiddleCenter, false,
                {0.85f, 0.88f, 0.95f, 1});
    ui.DrawText("Advertisement", "DejaVuSans", FontStyle::Normal, pixels(0.03f),
                {{card.min.x, card.Max().y}, {card.size.x, h * 0.06f}}, TextAnchor::LowerCenter, false, {0.6f, 0.65f, 0.75f, 1});
    ui.DrawShape(view->closeBox, {0.92f, 0.92f, 0.94f, 1.0f}, {gl::SpriteShape::Rounded}, std::nullopt, view->closeBox.size.x * 0.2f);
    ui.DrawText("X", "DejaVuSans-Bold", FontStyle::Bold, std::max(8, int(view->closeBox.size.y * 0.6f)), view->closeBox,
                TextAnchor::MiddleCenter, false, {0.1f, 0.1f, 0.12f, 1});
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
