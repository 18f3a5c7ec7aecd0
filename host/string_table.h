// The localised string table: `id<TAB>text`, one per line, UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace reef {

class StringTable {
  public:
    /// Parses `text`; on a malformed line, answers an error naming `file` and the line.
    static std::optional<StringTable> Parse(std::string_view text, const std::string& file,
                                            std::string* error);
    static std::optional<StringTable> Load(const std::string& path, std::string* error);

    /// The text of `id`, or nullptr when the table has none.
    const std::string* Find(int id) const;
    void Set(int id, std::string text) { texts_[id] = std::move(text); }
    size_t size() const { return texts_.size(); }

  private:
    std::unordered_map<int, std::string> texts_;
};

} // namespace reef
