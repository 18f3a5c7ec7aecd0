// Drawing only what changed: frames of the shop redrawn where they differ from the frame before, with the
// stand-in game painting, beside BM_RasterShop's whole render; and finding the damage alone.
#include "bench/counting_allocator.h"
#include "bench/fixture.h"
#include "game/stand_in_game.h"
#include "render/render.h"
#include "ui/shop_frame.h"

#include <benchmark/benchmark.h>

namespace reef::bench {
namespace {

// The shop at rest, and the stand-in game painting what the panels leave to it (the coins and the conch
// beside the bar's icons). The game only paints: the quiet game stays behind the host, so that the
// figures are the screen layer's own.
struct PaintedShop {
    std::unique_ptr<UIHost> host = ShopHost();
    game::StandInGame game{*host};
    render::Renderer renderer;
    render::Image kept;
    uint64_t allocs = 0; // while frames were drawn
    long frames = 0, damaged = 0;
    double area = 0; // share of the screen redrawn, summed over the frames

    PaintedShop() { renderer.RenderChanges(*host, &game, kept); } // the first frame, whole

    // Frames drawn untimed first, so that what is timed is a steady state: storage grown, texts laid out.
    static constexpr int kWarmFrames = 300;

    // One frame per iteration, each after `change` (untimed; none when null) has changed the host.
    template <class Change> void Run(benchmark::State& state, Change* change) {
        for (int i = 0; i < kWarmFrames; ++i) {
            if (change) (*change)();
            Frame();
        }
        allocs = 0;
        frames = damaged = 0;
        area = 0;
        for (auto _ : state) {
            if (change) {
                state.PauseTiming();
                (*change)();
                state.ResumeTiming();
            }
            Frame();
        }
        Report(state);
    }

    bool whole = false; // every frame rendered whole instead, for the measure of a slide's frames

    void Frame() {
        HeapDelta heap;
        const render::Damage& damage = whole ? WholeFrame() : renderer.RenderChanges(*host, &game, kept);
        allocs += heap.allocs();
        ++frames;
        damaged += !damage.empty();
        area += double(damage.Area()) / (double(kept.width) * kept.height);
        benchmark::DoNotOptimize(kept.pixels.data());
    }
    const render::Damage& WholeFrame() {
        renderer.Render(*host, &game, kept);
        return everything;
    }
    render::Damage everything{true, {}, 0, 0};

    void Report(benchmark::State& state) const {
        state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0;
        state.counters["damaged"] = frames ? double(damaged) / double(frames) : 0; // share of frames
        state.counters["area"] = frames ? area / double(frames) : 0;
    }
    // A press on the shop's back button, which bumps, or nothing.
    std::optional<Vec2> BackButton() const {
        return host->TapPoint(host->SearchUI(TAG_SHOP, shop_frame::kBack));
    }
};

void BM_RasterIdle(benchmark::State& state) {
    PaintedShop shop;
    shop.Run(state, static_cast<void (*)()>(nullptr));
    if (shop.damaged) state.SkipWithError("the shop at rest was damaged");
}
BENCHMARK(BM_RasterIdle)->Unit(benchmark::kMicrosecond);

// Frames alternate: the back button pressed (drawn a little smaller), then the press moved off it and
// released there, which leaves the shop as it was.
void BM_RasterPress(benchmark::State& state) {
    PaintedShop shop;
    std::optional<Vec2> at = shop.BackButton();
    if (!at) {
        state.SkipWithError("the shop's back button cannot be touched");
        return;
    }
    const Vec2 off{at->x + 400, at->y - 300};
    bool down = false;
    auto change = [&] {
        if (!down) {
            shop.host->Touch(TouchPhase::Down, *at);
        } else {
            shop.host->Touch(TouchPhase::Move, off);
            shop.host->Touch(TouchPhase::Up, off);
        }
        down = !down;
    };
    shop.Run(state, &change);
    if (shop.damaged != shop.frames) state.SkipWithError("a press or a release changed nothing");
    if (shop.host->Stack().empty() || shop.host->CurrentState() != GS_VIEW_SHOP)
        state.SkipWithError("the press left the shop");
}
BENCHMARK(BM_RasterPress)->Unit(benchmark::kMicrosecond);

// The category pager dragged a little towards the next page and let go, then back: a 16 ms tick before
// each frame, and every frame is one of the pager sliding as it settles on a page. BM_RasterSlideWhole
// renders the same frames whole: what a slide's frames cost to draw at all, more than the shop at rest
// (two pages of the column in view).
void RasterSlide(benchmark::State& state, bool whole) {
    PaintedShop shop;
    shop.whole = whole;
    UIHost& host = *shop.host;
    const Element* pager = host.SearchUI(TAG_SHOP, shop_frame::kPager);
    std::optional<Vec2> at = host.TapPoint(pager);
    if (!at) {
        state.SkipWithError("the shop's pager cannot be touched");
        return;
    }
    float way = 1;
    int pages = 0, last = host.SlidePage(pager);
    for (auto _ : state) {
        state.PauseTiming();
        if (!host.Busy()) {
            pages += host.SlidePage(pager) != last;
            last = host.SlidePage(pager);
            host.Touch(TouchPhase::Down, *at);
            for (int i = 1; i <= 4; ++i)
                host.Touch(TouchPhase::Move, {at->x, at->y + way * 30.0f * float(i)});
            host.Touch(TouchPhase::Up, {at->x, at->y + way * 120});
            way = -way;
        }
        host.Tick(0.016f);
        state.ResumeTiming();
        shop.Frame();
    }
    shop.Report(state);
    state.counters["pages"] = double(pages);
    if (shop.damaged != shop.frames) state.SkipWithError("a frame of the slide changed nothing");
}
void BM_RasterSlide(benchmark::State& state) {
    RasterSlide(state, false);
}
void BM_RasterSlideWhole(benchmark::State& state) {
    RasterSlide(state, true);
}
BENCHMARK(BM_RasterSlideWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RasterSlide)->Unit(benchmark::kMicrosecond);

// The aquarium with the stand-in game behind the host, its fish swimming: one frame's changes per
// iteration, a 16 ms tick (untimed) before each. The game acts here, as it must for its world to move; its
// painting is what is measured, and it allocates nothing a frame once warm.
void BM_RasterAquarium(benchmark::State& state) {
    std::unique_ptr<UIHost> host = BootedHost(GS_VIEW_SHOP);
    game::StandInGame game{*host};
    host->SetGame(&game);
    host->ChangeUIState(GS_VIEW_BASE, true);
    Settle(*host);
    render::Renderer renderer;
    render::Image kept;
    uint64_t allocs = 0;
    long frames = 0, damaged = 0;
    double area = 0;
    auto frame = [&](bool counted) {
        HeapDelta heap;
        const render::Damage& damage = renderer.RenderChanges(*host, &game, kept);
        if (!counted) return;
        allocs += heap.allocs();
        ++frames;
        damaged += !damage.empty();
        area += double(damage.Area()) / (double(kept.width) * kept.height);
        benchmark::DoNotOptimize(kept.pixels.data());
    };
    for (int i = 0; i < 300; ++i) {
        host->Tick(0.016f);
        frame(false);
    }
    for (auto _ : state) {
        state.PauseTiming();
        host->Tick(0.016f);
        state.ResumeTiming();
        frame(true);
    }
    state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["damaged"] = frames ? double(damaged) / double(frames) : 0;
    state.counters["area"] = frames ? area / double(frames) : 0;
    if (host->CurrentState() != GS_VIEW_BASE) state.SkipWithError("the aquarium was left");
    if (damaged != frames) state.SkipWithError("a frame of the swimming fish changed nothing");
}
BENCHMARK(BM_RasterAquarium)->Unit(benchmark::kMicrosecond);

// Finding the damage of the shop's draw list against the frame before, without drawing: when nothing
// changed, and when the back button was pressed since.
void BM_Damage(benchmark::State& state, bool pressed) {
    PaintedShop shop;
    if (pressed) {
        std::optional<Vec2> at = shop.BackButton();
        if (!at) {
            state.SkipWithError("the shop's back button cannot be touched");
            return;
        }
        shop.host->Touch(TouchPhase::Down, *at);
    }
    DrawList list;
    BuildDrawList(*shop.host, list);
    shop.renderer.FindChanges(*shop.host, list, &shop.game, shop.kept); // its storage grown
    HeapDelta heap;
    size_t rects = 0;
    for (auto _ : state) {
        const render::Damage& damage = shop.renderer.FindChanges(*shop.host, list, &shop.game, shop.kept);
        rects = damage.rects.size();
        benchmark::DoNotOptimize(damage.rects.data());
    }
    state.counters["allocs"] = benchmark::Counter(double(heap.allocs()), benchmark::Counter::kAvgIterations);
    state.counters["rects"] = double(rects);
    state.counters["items"] = double(list.items.size());
    if (pressed != (rects > 0))
        state.SkipWithError(pressed ? "the press was not found" : "the rest was damaged");
}
BENCHMARK_CAPTURE(BM_Damage, rest, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Damage, pressed, true)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace reef::bench
