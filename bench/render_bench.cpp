// Drawing the shop: building its draw list, and rasterising one full frame at 960 x 640.
#include "app/session.h"
#include "host/draw_list.h"
#include "render/render.h"
#include "ui/bind_ui_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The booted game in the shop view, its opening settled.
struct Shop {
    Shop() {
        std::string error;
        if (!session.LoadData(&error)) std::fprintf(stderr, "render bench: %s\n", error.c_str());
        session.Boot();
        session.host.ChangeUIState(GS_VIEW_SHOP, true);
        for (int i = 0; i < 600 && session.host.Busy(); ++i) session.host.Tick(1.0f / 60);
    }
    reef::app::Session session;
};

void BM_DrawList(benchmark::State& state) {
    Shop shop;
    reef::DrawList list;
    for (auto _ : state) {
        reef::BuildDrawList(shop.session.host, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_DrawList);

void BM_RasterShop(benchmark::State& state) {
    Shop shop;
    reef::render::Renderer renderer;
    reef::render::Image image;
    renderer.Render(shop.session.host, nullptr, image); // warm: layouts made, storage sized
    for (auto _ : state) {
        renderer.Render(shop.session.host, nullptr, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["pixels"] = double(image.width) * image.height;
}
BENCHMARK(BM_RasterShop)->Unit(benchmark::kMillisecond);

} // namespace
