// The host's id index: (panel tag, element id) -> the first element of that panel in tree order that carries
// the id.
//
// One open-addressed table for every panel, probed linearly from a multiplicative hash of the pair, so a
// search is a multiply, a shift and nearly always a single 16-byte slot, with no panel to visit first.
// Each key also keeps how many reachable elements carry it (in a parallel array, touched only when trees
// change). Adding an element under a key already held, or taking away the first one, only forgets which
// element is first; the host finds it again by walking the panel's tree at the next search for that key.
// Keys are never taken out (a count of 0 answers as absent), so probing needs no tombstones. Tags start at
// 1, so the key of tag 0 marks a free slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reef {

class Element;

/// 2^64 divided by the golden ratio: the multiplier of the host's multiplicative hashes, whose top bits
/// spread keys that differ in any bit.
inline constexpr uint64_t kFibonacciHash = 0x9E3779B97F4A7C15ull;

class IdIndex {
  public:
    IdIndex() { Grow(); }

    struct Found {
        Element* first = nullptr; // the first element carrying the key, when it is known
        bool held = false;        // some reachable element of the panel carries the key
    };
    /// What the index knows of `id` in panel `tag`. The count is read only when the first is not known.
    Found Find(int tag, int id) const {
        const uint64_t key = Key(tag, id);
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = keys_[i];
            if (s.key == key) return {s.first, s.first || counts_[i] > 0};
            if (s.key == 0) return {};
        }
    }

    /// Records the first element carrying `id` in panel `tag`, once the host has found it.
    void SetFirst(int tag, int id, Element* e) {
        if (size_t i = Locate(Key(tag, id)); i != kNone) keys_[i].first = e;
    }
    /// An element carrying `id` in panel `tag` became reachable.
    void Add(int tag, int id, Element* e) {
        const uint64_t key = Key(tag, id);
        Slot* slots = keys_.data();
        size_t i = Home(key);
        for (; slots[i].key != key; i = (i + 1) & mask_) {
            if (slots[i].key == 0) { // a key not held before: e is its first
                slots[i] = Slot{key, e};
                counts_[i] = 1;
                if (++used_ > grow_at_) Grow();
                return;
            }
        }
        slots[i].first = counts_[i] == 0 ? e : nullptr;
        ++counts_[i];
    }
    /// An element that carried `id` in panel `tag` no longer does.
    void Remove(int tag, int id, const Element* e) {
        size_t i = Locate(Key(tag, id));
        if (i == kNone || counts_[i] == 0) return;
        --counts_[i];
        if (counts_[i] == 0 || keys_[i].first == e) keys_[i].first = nullptr;
    }

  private:
    struct Slot {
        uint64_t key = 0; // the tag in the high half, the id in the low; 0: free
        Element* first = nullptr;
    };
    static constexpr size_t kNone = SIZE_MAX;

    static uint64_t Key(int tag, int id) { return uint64_t(uint32_t(tag)) << 32 | uint32_t(id); }
    size_t Home(uint64_t key) const { return size_t((key * kFibonacciHash) >> shift_); }
    size_t Locate(uint64_t key) const {
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (keys_[i].key == key) return i;
            if (keys_[i].key == 0) return kNone;
        }
    }
    void Grow();

    std::vector<Slot> keys_;       // a power of two of them, at most 70% in use, never none
    std::vector<uint32_t> counts_; // beside keys_: reachable elements carrying each key
    size_t mask_ = 0;              // keys_.size() - 1
    size_t used_ = 0;
    size_t grow_at_ = 0; // grown past this many keys: 70% of keys_.size()
    unsigned shift_ = 64;
};

inline void IdIndex::Grow() {
    std::vector<Slot> old_keys = std::move(keys_);
    std::vector<uint32_t> old_counts = std::move(counts_);
    // Room for some 1400 ids at first, enough for every panel of the game without growing.
    const size_t size = old_keys.empty() ? 2048 : old_keys.size() * 2;
    keys_.assign(size, Slot{});
    counts_.assign(size, 0);
    mask_ = size - 1;
    grow_at_ = size * 7 / 10;
    shift_ = 64;
    for (size_t n = size; n > 1; n >>= 1) --shift_;
    for (size_t j = 0; j < old_keys.size(); ++j) {
        if (old_keys[j].key == 0) continue;
        size_t i = Home(old_keys[j].key);
        while (keys_[i].key != 0) i = (i + 1) & (size - 1);
        keys_[i] = old_keys[j];
        counts_[i] = old_counts[j];
    }
}

} // namespace reef
