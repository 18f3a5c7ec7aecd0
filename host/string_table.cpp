/*
 * Turns lines of id and text into a table looked up by integer id, refusing the whole input when a
 * line is bad. Load reads the file and hands it to Parse, which checks each line and stores its
 * text through Set. Texts sit in one vector that is never shrunk or reordered, so the indices kept
 * in the slot array and the hash map stay true.
 */
#include "host/string_table.h"

#include "host/text_file.h"

#include <algorithm>
#include <charconv>

namespace reef {

std::optional<StringTable> StringTable::Parse(std::string_view text, const std::string& file,
                                              std::string* error) {
    StringTable table;
    std::string failure;
    auto fail = [&](size_t line, const std::string& what) {
        failure = file + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    // A file cut short most often ends inside a line: its last line has no line end.
    const char* cut = text.empty() || text.back() == '\n' ? nullptr : text.data() + (text.rfind('\n') + 1);
    ForEachLine(text, [&](size_t number, std::string_view line) {
        if (line.data() == cut)
            return fail(number, "the last line has no line end; the file may be cut short");
        // Every line is checked, comments too, as the catalogue's are.
        if (std::string problem = LineProblem(line); !problem.empty()) return fail(number, problem);
        if (line.empty() || line.front() == '#') return true;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return fail(number, "expected id<TAB>text");
        std::string_view id_word = line.substr(0, tab);
        int id = 0;
        auto [end, ec] = std::from_chars(id_word.data(), id_word.data() + id_word.size(), id);
        // Parsing stops at the first non-digit, so "12x" is caught by the end check; an empty word
        // or a number too big for int sets ec. "-5" passes.
        if (ec != std::errc() || end != id_word.data() + id_word.size())
            return fail(number, "bad id '" + std::string(id_word) + "'");
        // Set would silently replace the earlier text, so a duplicate has to be caught first.
        if (table.Find(id)) return fail(number, "id " + std::to_string(id) + " defined twice");
        std::string value(line.substr(tab + 1));
        if (value.find('\t') != std::string::npos) return fail(number, "more than two columns");
        // "\n" in a text stands for a line break.
        for (size_t p = value.find("\\n"); p != std::string::npos; p = value.find("\\n", p + 1))
            value.replace(p, 2, "\n");
        table.Set(id, std::move(value));
        return true;
    });
    // A file cut to nothing holds no text at all.
    if (failure.empty() && table.texts_.empty()) failure = file + ": holds no strings";
    if (!failure.empty()) {
        if (error) *error = failure;
        return std::nullopt;
    }
    return table;
}

std::optional<StringTable> StringTable::Load(const std::string& path, std::string* error) {
    auto text = ReadWholeFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}

void StringTable::Set(int id, std::string text) {
    if (const std::string* held = Find(id)) {
        // The held pointer lies inside texts_, so the subtraction gives its index and no slot
        // needs changing.
        texts_[size_t(held - texts_.data())] = std::move(text);
        return;
    }
    const uint32_t index = uint32_t(texts_.size());
    texts_.push_back(std::move(text));
    // The cast makes a negative id huge, which sends it to the map.
    if (uint32_t(id) < kDenseIds) {
        if (uint32_t(id) >= slot_of_.size()) slot_of_.resize(size_t(id) + 1);
        // Resizing fills with 0, meaning none, hence the added 1: a first text with id 5 leaves
        // slots 0 to 4 at 0 and sets slot 5 to 1.
        slot_of_[uint32_t(id)] = index + 1;
    } else {
        sparse_.emplace(id, index);
    }
}

std::vector<int> StringTable::Ids() const {
    std::vector<int> ids;
    ids.reserve(texts_.size());
    for (uint32_t id = 0; id < slot_of_.size(); ++id)
        if (slot_of_[id]) ids.push_back(int(id));
    for (const auto& [id, index] : sparse_) ids.push_back(id);
    // The map has no order, and its negative ids belong before the dense ones.
    std::sort(ids.begin(), ids.end());
    return ids;
}

const std::string* StringTable::FindSparse(int id) const {
    auto it = sparse_.find(id);
    return it == sparse_.end() ? nullptr : &texts_[it->second];
}

} // namespace reef
