// Answers of SearchUI for a fixed list of ids in one panel, kept until the host's trees or ids next change.
//
// For routines that run on every view change with the same list (a push hiding every variant, then showing
// one): after the first search, showing or hiding the list touches only its elements. The answers are the
// host's own, found with SearchUI; they are searched again whenever an element with an id becomes reachable,
// an id changes or a panel opens (the host's search epoch), and never taken for another host's (no two
// hosts share an epoch). The unset id 0 is not for a memo: elements without an id come and go without a new
// epoch.
#pragma once

#include "host/ui_host.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace reef {

template <size_t N> class SearchMemo {
  public:
    /// The answers of SearchUI(tag, id) for each of `ids` (none of them 0).
    const std::array<Element*, N>& Find(UIHost& host, int tag, const std::array<int, N>& ids) {
        if (epoch_ != host.SearchEpoch() || tag_ != tag) {
            for (size_t i = 0; i < N; ++i) elements_[i] = host.SearchUI(tag, ids[i]);
            epoch_ = host.SearchEpoch();
            tag_ = tag;
        }
        return elements_;
    }

  private:
    uint64_t epoch_ = 0; // no host's: every host's epochs start at 2^40 or above
    int tag_ = 0;
    std::array<Element*, N> elements_{};
};

} // namespace reef
