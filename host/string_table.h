// The localised string table: `id<TAB>text`, one per line, UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace reef {

class StringTable {
  public:
    /// Parses `text`; on a malformed line, answers an error naming `file` and the line.
    static std::optional<StringTable> Parse(std::string_view text, const std::string& file,
                                            std::string* error);
    static std::optional<StringTable> Load(const std::string& path, std::string* error);

    /// The text of `id`, or nullptr when the table has none; valid until the next Set.
    const std::string* Find(int id) const {
        if (uint32_t(id) < slot_of_.size()) {
            const uint32_t slot = slot_of_[uint32_t(id)];
            return slot ? &texts_[slot - 1] : nullptr;
        }
        return FindSparse(id);
    }
    void Set(int id, std::string text);
    size_t size() const { return texts_.size(); }
    /// Every id the table holds, in ascending order.
    std::vector<int> Ids() const;

  private:
    // Ids from 0 below this are found by index; the game's ids all are.
    static constexpr uint32_t kDenseIds = 1 << 16;
    const std::string* FindSparse(int id) const;

    std::vector<std::string> texts_;
    std::vector<uint32_t> slot_of_;            // by id, for dense ids: 1 + the text's index; 0: none
    std::unordered_map<int, uint32_t> sparse_; // the other ids: the text's index
};

} // namespace reef
