// The bench program's global operator new and delete: malloc and free, counted.
//
// Live bytes are the allocator's usable size of each block, what the heap really sets aside for it, so a
// structure of many small blocks is charged for their rounding too.
#include "bench/counting_allocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace reef::bench {
namespace {

HeapCounters g_heap;

// Zero bytes are asked for as one, because malloc(0) may return null, which the next check would
// take for a failure, and operator new must return a real pointer.
void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    // Counted only once the block exists, so a failed request leaves both counters as they were.
    ++g_heap.allocs;
    // Release gets only a pointer, so the usable size, which can be asked for again there, is what
    // keeps the add and the subtract equal.
    g_heap.live += static_cast<int64_t>(malloc_usable_size(p));
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    std::size_t a = static_cast<std::size_t>(align);
    // Small alignments are raised to a pointer's size, so 4 becomes 8 where pointers have 8 bytes.
    if (a < sizeof(void*)) a = sizeof(void*);
    // Rounds up to a multiple of the alignment, as aligned_alloc's contract asks: size 100 at
    // alignment 64 gives 163 / 64 * 64 = 128. Size 0 stays 0 and becomes one full alignment unit
    // below.
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded ? rounded : a);
    if (!p) throw std::bad_alloc();
    ++g_heap.allocs;
    g_heap.live += static_cast<int64_t>(malloc_usable_size(p));
    return p;
}

// Serves plain and aligned blocks alike, since free takes pointers from both malloc and
// aligned_alloc. Null returns before the counters are touched.
void Release(void* p) noexcept {
    if (!p) return;
    // Must come before free: the block's size cannot be asked for afterwards.
    g_heap.live -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

// Returns a copy, so a caller can keep one reading and subtract it from a later one.
HeapCounters Heap() {
    return g_heap;
}

} // namespace reef::bench

using reef::bench::Allocate;
using reef::bench::AllocateAligned;
using reef::bench::Release;

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Allocate reports failure by throwing; the exception has to be turned into null here, as leaving
// a noexcept function with it would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The size passed in is ignored: it is the requested one, while live was charged the usable one.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
// The nothrow forms of delete are called when a constructor throws inside a nothrow new
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
