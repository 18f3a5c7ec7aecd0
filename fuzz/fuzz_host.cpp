// The host driven by any bytes: the first byte picks the game behind it (the passive one or the stand-in),
// the rest is read as a sequence of operations a game, a person or the engine may make, 21 bytes each. The
// host's invariants are checked after each; a broken one stops the run.
#include "fuzz/host_ops.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool stand_in = data[0] & 1;
    size_t pos = 1;
    auto next = [&]() -> uint32_t {
        uint32_t word = 0;
        size_t n = std::min<size_t>(4, size - pos);
        std::memcpy(&word, data + pos, n);
        pos += n;
        return word;
    };
    reef::reliability::HostDriver driver(stand_in);
    constexpr int kMaxOps = 64;
    for (int i = 0; i < kMaxOps && pos < size; ++i) {
        const reef::reliability::Op op = reef::reliability::MakeOp(next);
        std::string line = driver.Run(op);
        driver.Forget();
        if (auto breach = driver.Check(op.r[0] * 2246822519u ^ op.r[4])) {
            std::fprintf(stderr, "step %d (%s): %s: %s\n", i, line.c_str(), breach->invariant.c_str(),
                         breach->detail.c_str());
            std::abort();
        }
    }
    return 0;
}
