// Storage for what the host makes and keeps until it ends, never freeing one alone: its panels and its
// elements (host_storage.h). Fixed chunks, so addresses never change, each value made in place when asked
// for and every one destroyed with the store.
#pragma once

#include "compat/memory.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace reef {

template <class T, size_t kChunk> class SideStore {
  public:
    SideStore() = default;
    SideStore(const SideStore&) = delete;
    SideStore& operator=(const SideStore&) = delete;
    ~SideStore() {
        for (size_t c = 0; c < chunks_.size(); ++c) {
            T* end = c + 1 < chunks_.size() ? chunks_[c]->at(kChunk) : next_;
            for (T* v = chunks_[c]->at(0); v != end; ++v) v->~T();
        }
    }

    template <class... A> T* Make(A&&... args) {
        if (next_ == end_) AddChunk();
        return ::new (next_++) T{std::forward<A>(args)...};
    }

  private:
    struct Chunk {
        alignas(T) std::byte bytes[sizeof(T) * kChunk];
        T* at(size_t i) { return reinterpret_cast<T*>(bytes) + i; }
    };
    void AddChunk() {
        chunks_.push_back(std::make_unique_for_overwrite<Chunk>());
        next_ = chunks_.back()->at(0);
        end_ = chunks_.back()->at(kChunk);
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    T* next_ = nullptr; // where the next value is made, in the last chunk
    T* end_ = nullptr;
};

} // namespace reef
