// The soak: the tour, from the logo through every view, played over and over in one process. Whatever a
// run allocates, it gives back: the heap in use after the last run is what it was after the first. Drawn
// with one renderer throughout, the tours keep its caches busy, and the heap stays within 2 % of the highest
// it rose to while they filled.
//
// REEFUI_SOAK_RUNS and REEFUI_SOAK_SECONDS override the number of runs (1,000; 60 drawn) and the time bound
// (a minute each).
#include "app/tour.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#ifdef REEFUI_SANITIZED
// The sanitizer's allocator keeps its own count (declared here: gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>

#include <atomic>
#include <cerrno>

// A counting allocator under the whole program: the C library's own, with the bytes of every block held
// counted as it sizes them. (The C library's statistics count its caches of freed blocks as in use, and
// operator new is already replaced elsewhere in this binary; both end here.)
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
constinit std::atomic<long long> g_heap{0};
void* Counted(void* p) {
    if (p) g_heap += static_cast<long long>(malloc_usable_size(p));
    return p;
}
} // namespace

extern "C" {
void* malloc(size_t n) {
    return Counted(__libc_malloc(n));
}
void free(void* p) {
    if (p) g_heap -= static_cast<long long>(malloc_usable_size(p));
    __libc_free(p);
}
void* calloc(size_t count, size_t size) {
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* p, size_t n) {
    const long long before = p ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, n);
    if (q) {
        g_heap -= before;
        Counted(q);
    } else if (p && n == 0) {
        g_heap -= before; // freed
    }
    return q;
}
void* memalign(size_t align, size_t n) {
    return Counted(__libc_memalign(align, n));
}
void* aligned_alloc(size_t align, size_t n) {
    return Counted(__libc_memalign(align, n));
}
int posix_memalign(void** out, size_t align, size_t n) {
    if (align < sizeof(void*) || (align & (align - 1))) return EINVAL;
    void* p = Counted(__libc_memalign(align, n));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    return Counted(__libc_memalign(4096, n));
}
void* pvalloc(size_t n) {
    return Counted(__libc_memalign(4096, (n + 4095) / 4096 * 4096));
}
}
#endif

namespace {

// Bytes the program holds from the heap: the sanitizer's count under it, the counting allocator's otherwise.
size_t HeapInUse() {
#ifdef REEFUI_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#else
    return static_cast<size_t>(g_heap.load());
#endif
}

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string Tour(reef::render::Renderer* renderer = nullptr) {
    reef::app::TourResult result = reef::app::RunTour("", false, {}, false, renderer);
    return result.status == 0 ? std::string() : result.error;
}

TEST(Soak, TheTourRunOverAndOverGivesBackWhatItTakes) {
    const long runs = EnvNumber("REEFUI_SOAK_RUNS", 1000);
    const long seconds = EnvNumber("REEFUI_SOAK_SECONDS", 60);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);

    auto run = [] { return Tour(); };
    // The meter sees a block held and given back.
    {
        const size_t before = HeapInUse();
        void* volatile block = std::malloc(100000);
        EXPECT_GE(HeapInUse(), before + 100000);
        std::free(block);
        EXPECT_EQ(HeapInUse(), before);
    }
    ASSERT_EQ(run(), "") << "the tour itself fails";
    const size_t after_first = HeapInUse();
    long done = 1;
    size_t after_last = after_first;
    std::string failure;
    while (done < runs && std::chrono::steady_clock::now() < deadline) {
        failure = run();
        after_last = HeapInUse();
        ++done;
        if (!failure.empty()) break;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %ld tours in %.1f s; heap in use after the first %zu bytes, after the last %zu bytes\n", done,
        took, after_first, after_last);
    EXPECT_EQ(failure, "") << "run " << done << " of the tour failed";
    // The font library loads its configuration on a thread of its own, started by the first tour's data
    // load; what that thread still holds when the first tour ends it gives back later. So the heap after
    // the last tour may lie below the first's, never above it.
    EXPECT_LE(after_last, after_first) << "after " << done << " tours";
}

// The renderer's caches of text layouts and atlases fill over the first tours and are swept as the screens
// change; their level after a tour depends on where in it the last sweep fell, so the heap settles into a
// band rather than on one value, within 2 % of the highest it reached while the caches filled over the first
// tours. Whatever leaks, or a cache that keeps what it no longer draws, grows out of that band.
TEST(Soak, DrawnToursKeepTheHeapWithinWhatTheFirstOnesTook) {
    const long runs = EnvNumber("REEFUI_SOAK_RUNS", 60);
    const long seconds = EnvNumber("REEFUI_SOAK_SECONDS", 60);
    const long warm_up = 10;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);

    reef::render::Renderer renderer;
    size_t ceiling = 0, highest_later = 0;
    long done = 0;
    std::string failure;
    while (done < std::max(runs, warm_up + 1) && failure.empty() &&
           (done <= warm_up || std::chrono::steady_clock::now() < deadline)) {
        failure = Tour(&renderer);
        const size_t heap = HeapInUse();
        size_t& high = done < warm_up ? ceiling : highest_later;
        high = std::max(high, heap);
        ++done;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %ld drawn tours in %.1f s; heap in use at most %zu bytes after the first %ld, %zu after "
        "the others\n",
        done, took, ceiling, warm_up, highest_later);
    EXPECT_EQ(failure, "") << "drawn tour " << done << " failed";
    EXPECT_LE(highest_later, ceiling + ceiling / 50) << "after " << done << " drawn tours";
}

} // namespace
