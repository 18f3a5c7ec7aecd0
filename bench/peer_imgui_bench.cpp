// The peer: an immediate-mode toolkit, headless, drawing one frame that holds as many buttons, images,
// texts and gauges as the shop view shows, where the shop shows them. Its font atlas is built once, as an
// application would; each frame is NewFrame, one full-screen window, the widgets, Render.
#include "bench/fixture.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace reef::bench {
namespace {

// Holds copies only, so that it outlives the host it was read from; `text` matters to Text alone
// and `fill` to Gauge alone.
struct Widget {
    enum Kind { Button, Image, Text, Gauge } kind;
    ImVec2 at, size; // top-left corner and size, in pixels from the top left
    std::string text;
    float fill = 1;
};

// The shop view's shown pieces, as widgets of the peer.
std::vector<Widget> ShopWidgets(VisibleCounts& counts) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    BuildDrawList(*host, list);
    counts = CountVisible(*host, list);
    const float hw = host->GetScreenWidth() / 2, hh = host->GetScreenHeight() / 2;
    // Moves a rectangle from the host's coordinates, with the origin in the middle and y upwards,
    // to pixels from the top left: at 960 x 640, x0 = -100 and y1 = 50 give (380, 270). Sizes stay
    // at 1 or more because ImGui reads a zero size as a request for its default size.
    auto place = [&](const Rect& r, Widget::Kind kind) {
        Widget w{
            kind, ImVec2(r.x0 + hw, hh - r.y1), ImVec2(std::max(1.0f, r.w()), std::max(1.0f, r.h())), {}};
        return w;
    };
    std::vector<Widget> out;
    for (const DrawItem& item : list.items) {
        Rect area = item.xf.apply(host->LocalBounds(item.element));
        // The same test as in CountVisible, so that the reported images, texts and gauges match
        // the widgets drawn.
        if (area.intersected(item.clip).empty()) continue;
        const Element* e = item.element;
        switch (e->kind()) {
        case ElementKind::Image:
        case ElementKind::Animation: out.push_back(place(area, Widget::Image)); break;
        case ElementKind::Text: {
            Widget w = place(area, Widget::Text);
            w.text = e->as<TextData>()->text;
            out.push_back(w);
            break;
        }
        case ElementKind::NumberFont: {
            Widget w = place(area, Widget::Text);
            w.text = std::to_string(e->as<NumberData>()->number);
            out.push_back(w);
            break;
        }
        case ElementKind::ImageGage:
        case ElementKind::ImageSlideGage: {
            Widget w = place(area, Widget::Gauge);
            // The gauge is a percentage and ImGui wants a fraction: 25 becomes 0.25.
            w.fill = e->as<ImageData>()->gauge / 100.0f;
            out.push_back(w);
            break;
        }
        default: break;
        }
    }
    // Buttons where the shop's shown click elements and checks lie.
    struct Buttons {
        const UIHost& host;
        std::vector<Rect>& out;
        void operator()(const Element* e) {
            if (!e->visible()) return;
            if (e->kind() == ElementKind::Click || e->kind() == ElementKind::Check) {
                out.push_back(host.HitArea(e));
                // Must follow the same descent as CountButtons, or the reported number of buttons
                // would differ from the buttons drawn.
                if (e->kind() == ElementKind::Check) return;
            }
            for (const Element* c = e->first_child(); c; c = c->next_sibling()) (*this)(c);
        }
    };
    std::vector<Rect> buttons;
    for (size_t i = size_t(std::max(0, host->DrawStart())); i < host->Stack().size(); ++i)
        Buttons{*host, buttons}(host->FindPanel(host->Stack()[i])->root);
    // Added last, so the buttons are drawn over the images and texts of the same window.
    for (const Rect& r : buttons) out.push_back(place(r, Widget::Button));
    return out;
}

void BM_Peer_ImGuiFrame(benchmark::State& state) {
    VisibleCounts counts;
    const std::vector<Widget> widgets = ShopWidgets(counts);

    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(960, 640);
    // Without a file name ImGui neither reads nor writes settings, which keeps disk access and the
    // state of an earlier run out of the figures.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the atlas before the first frame; the pixels themselves go
    // nowhere, since no back end draws.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // The two texture ids are mere labels, but they must differ: ImGui starts a new draw command
    // when the texture changes, as it would with real art.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(1)));
    const ImTextureID art = reinterpret_cast<ImTextureID>(intptr_t(2));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

    auto frame = [&] {
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("shop", nullptr, flags);
        // The buttons share one label, so a number tells them apart. It restarts in each frame,
        // which gives a button the same id from frame to frame.
        int id = 0;
        for (const Widget& widget : widgets) {
            // Cursor positions count from the window's corner; they equal screen pixels only
            // because the window sits at (0, 0).
            ImGui::SetCursorPos(widget.at);
            switch (widget.kind) {
            case Widget::Button:
                ImGui::PushID(++id);
                ImGui::Button("##b", widget.size);
                ImGui::PopID();
                break;
            case Widget::Image: ImGui::Image(art, widget.size); break;
            case Widget::Text: ImGui::TextUnformatted(widget.text.c_str()); break;
            // The empty overlay keeps ImGui from writing its percentage on the bar, which would
            // add text the shop does not show.
            case Widget::Gauge: ImGui::ProgressBar(widget.fill, widget.size, ""); break;
            }
        }
        ImGui::End();
        ImGui::Render();
    };
    frame(); // the window is made on the first frame
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(ImGui::GetDrawData());
    }
    state.counters["buttons"] = counts.buttons;
    state.counters["images"] = counts.images;
    state.counters["texts"] = counts.texts;
    state.counters["gauges"] = counts.gauges;
    // Read before the context is destroyed, because the draw data belongs to it.
    state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_Peer_ImGuiFrame);

} // namespace
} // namespace reef::bench
