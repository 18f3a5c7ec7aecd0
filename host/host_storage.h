// Where the host keeps what it makes, for the host's own files: panels, the game and the tools include
// host/ui_host.h alone, and nothing here is part of what they may call.
//
// Every panel and element lives in a SideStore (fixed chunks, so addresses never change) until
// the host ends. One store of elements for all panels leaves at most one chunk part-used. The id index maps
// (panel tag, id) to the first reachable element carrying it (id_index.h says how). Sheet names are
// interned: an image holds its sheet's number.
#pragma once

#include "host/element.h"
#include "host/id_index.h"
#include "host/side_store.h"
#include "host/ui_host.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reef {

// Names are looked up by string_view, with no string made for the lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
template <class V> using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

struct UIHost::Storage {
    SideStore<Panel, 16> panels;
    SideStore<Element, 256> elements;
    IdIndex index;

    std::vector<std::string> sheet_names{""}; // by sheet number; 0 is no sheet
    NameMap<uint16_t> sheet_ids{{"", 0}};     // the same, by name
    uint16_t last_sheet = 0; // the sheet named last: panels name one sheet many times in a row
    NameSet bound;           // the names BindUIFile was given

    // The string ids asked for: a bit for each id from 0 to 65535, a set for the others.
    std::vector<bool> requested_small = std::vector<bool>(65536, false);
    std::unordered_set<int> requested_other;
};

} // namespace reef
