// The limit for building trees: as many plain 96-byte nodes as the panels build, in one reserved vector,
// linked by index in the same shape, with no allocation per node.
#include "bench/fixture.h"
#include "ui/bind_ui_files.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace reef::bench {
namespace {

struct Node {
    int32_t parent = -1, first_child = -1, last_child = -1, next_sibling = -1;
    int32_t id = 0;
    uint8_t kind = 0;
    bool visible = true;
    float x = 0, y = 0;
    uint8_t payload[64] = {};
};
static_assert(sizeof(Node) == 96);
// Nodes start as a copy of a blank one: a few wide moves, where zeroing the payload in place compiles to a
// string store whose start-up costs more than the rest of the node.
constexpr Node kBlank{};

// Parent indices of every element the start-up builds, each parent before its children.
std::vector<int32_t> StartupShape() {
    std::unique_ptr<UIHost> host = FreshHost();
    RegistUIFiles(*host);
    OpenPanel_Title();
    OpenPanel_Game();
    std::vector<int32_t> parents;
    struct Walk {
        std::vector<int32_t>& out;
        void operator()(const Element* e, int32_t parent) {
            int32_t self = int32_t(out.size());
            out.push_back(parent);
            for (const Element* c = e->first_child(); c; c = c->next_sibling()) (*this)(c, self);
        }
    };
    for (const auto& panel : host->Panels()) Walk{parents}(panel->root, -1);
    // Elements built but appended nowhere (a check's looks are adopted; anything else left loose) count
    // as roots of their own.
    while (parents.size() < host->ElementCount()) parents.push_back(-1);
    return parents;
}

void BM_Limit_NodeArena(benchmark::State& state) {
    const std::vector<int32_t> shape = StartupShape();
    for (auto _ : state) {
        std::vector<Node> nodes;
        nodes.reserve(shape.size());
        for (size_t i = 0; i < shape.size(); ++i) {
            Node& n = nodes.emplace_back(kBlank);
            n.parent = shape[i];
            n.id = int32_t(i);
            if (n.parent < 0) continue;
            Node& p = nodes[size_t(n.parent)];
            if (p.last_child < 0)
                p.first_child = int32_t(i);
            else
                nodes[size_t(p.last_child)].next_sibling = int32_t(i);
            p.last_child = int32_t(i);
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = double(shape.size());
}
BENCHMARK(BM_Limit_NodeArena)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace reef::bench
