// The renderer's public calls, and the beginning and end of each frame it draws. What a Renderer holds and
// the rooms that draw a frame: render/renderer_impl.h.
#include "render/render.h"

#include "render/renderer_impl.h"

#include "host/languages.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace reef::render {

namespace {

constexpr Rgba kSea{29, 95, 138, 255};    // the world when no painter draws it
constexpr Rgba kNoWorld{10, 14, 22, 255}; // beneath a full-screen panel

} // namespace

// Starts a frame; false, with a warning, when its image would be too large to draw.
bool Renderer::Impl::Begin(const UIHost& h, float scale) {
    host = &h;
    ppp = scale > 0 ? scale : 1;
    half_w = h.GetScreenWidth() / 2;
    half_h = h.GetScreenHeight() / 2;
    layouts.NextFrame(LayoutLanguageOf(h.GetLanguage()));
    pixels = ImageSize(h.GetScreenWidth(), h.GetScreenHeight(), ppp);
    if (pixels) return true;
    if (on_warning && *on_warning)
        (*on_warning)("a screen of " + std::to_string(h.GetScreenWidth()) + " x " +
                      std::to_string(h.GetScreenHeight()) + " points at " + std::to_string(ppp) +
                      " pixels a point exceeds " + std::to_string(kMaxImageSide) +
                      " pixels a side; nothing is drawn");
    host = nullptr;
    return false;
}

void Renderer::Impl::End() {
    layouts.EndFrame();
    host = nullptr;
}

Rgba Renderer::Impl::Background(const DrawList& items) {
    return items.world ? kSea : kNoWorld;
}

} // namespace reef::render

#ifdef REEFUI_SANITIZED
// What the leak check of every program leaves out, by library: only blocks that the system's libraries keep
// for the life of the process and free nowhere, which are not ours to mend. Fontconfig's caches, in every
// program that draws texts; the message bus's, which the window's SDL starts. Nothing of ours is left out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
// Loading the data opens fonts (every glyph the catalogue names is checked), so nearly every program meets
// those caches: the count of what was left out would end the error output of each.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace reef::render {

std::optional<PixelSize> ImageSize(float w, float h, float pixels_per_point) {
    auto side = [pixels_per_point](float points) -> std::optional<int> {
        const double pixels = double(points) * double(pixels_per_point);
        if (!std::isfinite(pixels) || pixels < 0 || pixels > kMaxImageSide) return std::nullopt;
        return std::max(1, int(std::lround(pixels)));
    };
    const std::optional<int> width = side(w), height = side(h);
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->on_warning = &on_warning;
}

void Renderer::SetLabels(bool shown) {
    impl_->labels_shown = shown;
}
Renderer::~Renderer() = default;

void Renderer::SetTrace(DrawTrace* trace) {
    impl_->trace = trace;
}

void Renderer::Render(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point) {
    BuildDrawList(host, impl_->list);
    impl_->Draw(host, impl_->list, painter, out, pixels_per_point);
}

void Renderer::Render(const UIHost& host, const DrawList& list, const WorldPainter* painter, Image& out,
                      float pixels_per_point) {
    impl_->Draw(host, list, painter, out, pixels_per_point);
}

const Damage& Renderer::RenderChanges(const UIHost& host, const WorldPainter* painter, Image& kept,
                                      float pixels_per_point) {
    BuildDrawList(host, impl_->list);
    impl_->DrawChanges(host, impl_->list, painter, kept, pixels_per_point);
    return impl_->damage;
}

const Damage& Renderer::RenderChanges(const UIHost& host, const DrawList& list, const WorldPainter* painter,
                                      Image& kept, float pixels_per_point) {
    impl_->DrawChanges(host, list, painter, kept, pixels_per_point);
    return impl_->damage;
}

const Damage& Renderer::FindChanges(const UIHost& host, const DrawList& list, const WorldPainter* painter,
                                    const Image& kept, float pixels_per_point) {
    impl_->damage.Clear();
    if (!impl_->Begin(host, pixels_per_point)) return impl_->damage;
    impl_->Changes(list, painter, kept);
    impl_->End();
    return impl_->damage;
}

void RenderScreen(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point,
                  bool labels) {
    Renderer renderer;
    renderer.SetLabels(labels);
    renderer.Render(host, painter, out, pixels_per_point);
}

} // namespace reef::render
