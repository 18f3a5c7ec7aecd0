// The host's costs: building every panel, view changes, lookups, taps, a frame at rest and the clock.
#include "bench/counting_allocator.h"
#include "bench/fixture.h"
#include "host/draw_list.h"
#include "ui/bind_ui_files.h"
#include "ui/g_shop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reef::bench {
namespace {

// RegistUIFiles, OpenPanel_Title and OpenPanel_Game on a fresh host. The host's making (with its data)
// and its end lie outside the timing; `bytes` is the heap the three calls leave in use. With
// `search_each`, one search in every opened panel follows, inside the timing: a panel's ids are indexed
// at its first search, so this is the start-up of a session that visits every panel.
void RunStartups(benchmark::State& state, bool search_each) {
    size_t elements = 0;
    int64_t bytes = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<UIHost> host = FreshHost();
        HeapDelta heap;
        state.ResumeTiming();
        RegistUIFiles(*host);
        OpenPanel_Title();
        OpenPanel_Game();
        if (search_each)
            for (const Panel* panel : host->Panels()) benchmark::DoNotOptimize(host->SearchUI(panel->tag, 1));
        state.PauseTiming();
        bytes = heap.bytes();
        allocs = heap.allocs();
        elements = host->ElementCount();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(elements);
    state.counters["bytes"] = double(bytes);
    state.counters["allocs"] = double(allocs);
}
void BM_Startup(benchmark::State& state) {
    RunStartups(state, false);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);
void BM_StartupSearched(benchmark::State& state) {
    RunStartups(state, true);
}
BENCHMARK(BM_StartupSearched)->Unit(benchmark::kMicrosecond);

// One view change of the cycle aquarium, shop, inventory, sea animal top menu, aquarium.
struct Change {
    int state;
    Value value;
};
// Out of line, so that a profiler can collect the timed changes alone (callgrind --toggle-collect).
[[gnu::noinline]] void TimedChange(UIHost& host, const Change& c) {
    host.ChangeUIState(c.state, true, c.value);
}

void BM_ViewChange(benchmark::State& state) {
    std::unique_ptr<UIHost> host = BootedHost(GS_VIEW_BASE);
    const Change cycle[] = {{GS_VIEW_SHOP, std::nullopt},
                            {GS_VIEW_INVEN, std::nullopt},
                            {GS_VIEW_TOPMENU, ENTITY_SEANIMAL},
                            {GS_VIEW_BASE, std::nullopt}};
    for (int warm = 0; warm < 2; ++warm)
        for (const Change& c : cycle) host->ChangeUIState(c.state, true, c.value);
    size_t i = 0;
    HeapDelta heap;
    for (auto _ : state) TimedChange(*host, cycle[i++ & 3]);
    state.counters["allocs"] = benchmark::Counter(double(heap.allocs()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ViewChange);

// The ids of every opened panel's tree (the root's -1 and the unset 0 aside), each once per panel, in a
// fixed random order.
struct Lookup {
    int tag, id;
};
std::vector<Lookup> AllIds(const UIHost& host) {
    std::vector<Lookup> all;
    for (const auto& panel : host.Panels()) {
        std::unordered_set<int> seen;
        struct Walk {
            std::unordered_set<int>& seen;
            void operator()(const Element* e) {
                if (e->id() != 0 && e->id() != -1) seen.insert(e->id());
                for (const Element* c = e->first_child(); c; c = c->next_sibling()) (*this)(c);
            }
        };
        Walk{seen}(panel->root);
        for (int id : seen) all.push_back({panel->tag, id});
    }
    std::sort(all.begin(), all.end(),
              [](Lookup a, Lookup b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
    return all;
}
std::vector<Lookup> RandomLookups(const std::vector<Lookup>& all, size_t count) {
    std::mt19937 random(12);
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    std::vector<Lookup> out(count);
    for (Lookup& l : out) l = all[pick(random)];
    return out;
}
constexpr size_t kLookups = 4096; // a power of two

void BM_Search(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    const std::vector<Lookup> all = AllIds(*host);
    const std::vector<Lookup> lookups = RandomLookups(all, kLookups);
    size_t i = 0;
    for (auto _ : state) {
        const Lookup& l = lookups[i++ & (kLookups - 1)];
        benchmark::DoNotOptimize(host->SearchUI(l.tag, l.id));
    }
    state.counters["ids"] = double(all.size());
}
BENCHMARK(BM_Search);

void BM_Limit_HashFind(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    const std::vector<Lookup> all = AllIds(*host);
    const std::vector<Lookup> lookups = RandomLookups(all, kLookups);
    std::unordered_map<int, int> map;
    for (const Lookup& l : all) map.emplace(l.id, l.tag);
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(lookups[i++ & (kLookups - 1)].id);
        benchmark::DoNotOptimize(it->second);
    }
}
BENCHMARK(BM_Limit_HashFind);

// A press and a release on a tab button of the shop's object strip, found by hit testing from the top of
// the stack down.
void BM_Tap(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    host->RunInContext(TAG_SHOP, [] { g_shop_move_category(SHOP_TYPE_OBJECT, 0); });
    const Element* tab = host->SearchUI(TAG_SHOP, 11000 + 202);
    std::optional<Vec2> at = host->TapPoint(tab);
    if (!at) {
        state.SkipWithError("the shop's tab cannot be touched");
        return;
    }
    for (auto _ : state) {
        host->Touch(TouchPhase::Down, *at);
        host->Touch(TouchPhase::Up, *at);
    }
    if (!host->SearchUI(TAG_SHOP, 11000 + 202)->check_on())
        state.SkipWithError("the tap did not select the tab");
}
BENCHMARK(BM_Tap);

// One frame of the shop at rest: the clock moves 16 ms and the draw list is made.
void BM_FrameShop(benchmark::State& state) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    host->Tick(0.016f);
    BuildDrawList(*host, list);
    HeapDelta heap;
    for (auto _ : state) {
        host->Tick(0.016f);
        BuildDrawList(*host, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["allocs"] = benchmark::Counter(double(heap.allocs()), benchmark::Counter::kAvgIterations);
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_FrameShop);

// Synthetic panels for the clock: `g_count` plain images under the root, or as many move actions.
int g_count = 0;
bool g_running = false;

void SyntheticStart() {
    UIHost& host = Host();
    Element* root = host.GetLastPanel();
    for (int i = 0; i < g_count; ++i) {
        if (g_running) {
            // Long enough never to end while measured.
            Element* action = root->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 10, 0, 1e6f, 0));
            action->SetEventID(i + 1);
            action->AppendUI(host.MakeImage(0, 0, "popup_info", 1, true));
            action->SetCustomEvent(IE_ACTION_START);
        } else {
            root->AppendUI(host.MakeImage(float(i % 40), float(i / 40), "popup_info", 1, true))
                ->SetEventID(i + 1);
        }
    }
}

constexpr PanelDefinition kSynthetic{"synthetic", SyntheticStart, nullptr, nullptr, nullptr};

std::unique_ptr<UIHost> SyntheticHost(int count, bool running) {
    auto host = FreshHost();
    host->SetDefinitions(std::span<const PanelDefinition>(&kSynthetic, 1));
    RegistUIFiles(*host); // the registry's host reference, through which the definition builds
    host->BindUIFile("synthetic");
    g_count = count;
    g_running = running;
    host->OpenUIPanel("synthetic", 1);
    host->PushPanel(1, false);
    return host;
}

void BM_TickIdle(benchmark::State& state) {
    std::unique_ptr<UIHost> host = SyntheticHost(int(state.range(0)), false);
    for (auto _ : state) host->Tick(0.016f);
    state.counters["elements"] = double(host->ElementCount());
}
BENCHMARK(BM_TickIdle)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TickRunning(benchmark::State& state) {
    std::unique_ptr<UIHost> host = SyntheticHost(int(state.range(0)), true);
    if (!host->Busy()) state.SkipWithError("the actions are not running");
    for (auto _ : state) host->Tick(0.016f);
}
BENCHMARK(BM_TickRunning)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
} // namespace reef::bench
