// Heap counters for the benchmarks: every operator new and delete of the bench program passes through them.
//
// The counters are plain integers: the bench program runs one thread, and an atomic add on every
// allocation would tax exactly the benchmarks that allocate. Only C++ allocations are seen; the host uses
// nothing else, while cairo, pango and glib allocate with malloc and are not counted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reef::bench {

struct HeapCounters {
    uint64_t allocs = 0; // calls of operator new, of every form, since the program started
    int64_t live = 0;    // bytes the heap holds for live C++ allocations (the allocator's usable size)
};

/// The counters as they stand.
HeapCounters Heap();

/// Counts what happens between its construction and a call of `allocs()` or `bytes()`.
class HeapDelta {
  public:
    HeapDelta() : start_(Heap()) {}
    uint64_t allocs() const { return Heap().allocs - start_.allocs; }
    int64_t bytes() const { return Heap().live - start_.live; }

  private:
    HeapCounters start_;
};

} // namespace reef::bench
