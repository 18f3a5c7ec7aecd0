// Drawing the shop: building its draw list, rasterising it at 960 x 640, and the limit for the latter: the
// same primitives drawn straight with cairo.
#include "bench/direct_shop.h"
#include "bench/fixture.h"
#include "host/draw_list.h"
#include "render/render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace reef::bench {
namespace {

// The host is not ticked between iterations, so the same unchanged view is listed each time.
void BM_DrawList(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(*host, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_DrawList);

// Only the rasterising is timed, as the list is made once beforehand. The null argument means that
// no game paints; BM_Limit_CairoDirect compares its picture with a render made the same way.
void BM_RasterShop(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    BuildDrawList(*host, list);
    render::Renderer renderer;
    render::Image image;
    renderer.Render(*host, list, nullptr, image); // warm: layouts made, storage sized
    for (auto _ : state) {
        renderer.Render(*host, list, nullptr, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["items"] = double(list.items.size());
    state.counters["pixels"] = double(image.width) * image.height;
}
BENCHMARK(BM_RasterShop)->Unit(benchmark::kMillisecond);

// --- The limit: bench/direct_shop.h ------------------------------------------------------------------

void BM_Limit_CairoDirect(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    BuildDrawList(*host, list);
    DirectShop direct(*host, list);
    direct.Draw();
    for (auto _ : state) {
        direct.Draw();
        benchmark::DoNotOptimize(direct.image().pixels.data());
    }
    // How far the limit strays from what the rasteriser draws: pixels differing in some channel.
    render::Renderer renderer;
    render::Image image;
    // The same list and again no painter, so both pictures show the same content. This runs after
    // the loop and adds nothing to the timed figure.
    renderer.Render(*host, list, nullptr, image);
    state.counters["differing"] = double(render::Compare(image, direct.image(), 0, nullptr).differing);
    // REEFUI_BENCH_SHOTS=<folder> keeps both pictures, to see where they differ.
    if (const char* dir = std::getenv("REEFUI_BENCH_SHOTS")) {
        std::string error;
        render::WritePng(image, std::string(dir) + "/raster.png", &error);
        render::WritePng(direct.image(), std::string(dir) + "/direct.png", &error);
    }
    state.counters["ops"] = double(direct.ops());
}
BENCHMARK(BM_Limit_CairoDirect)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace reef::bench
