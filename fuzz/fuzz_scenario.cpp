// The scenario reader on any bytes: every line is checked, split and read by its command, as `reefui run`
// reads a file before it runs it. A line answers a step or an error naming its word; nothing else escapes.
#include "app/scenario.h"
#include "host/text_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const reef::app::CommandTable table = [] {
        reef::app::CommandTable t;
        reef::app::AddBuiltinCommands(t);
        return t;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > reef::kMaxDataLine || !reef::ValidUtf8(line)) continue;
        try {
            std::vector<reef::app::Word> words = reef::app::SplitLine(line);
            if (words.empty()) continue;
            size_t used = 0;
            const reef::app::Command* command = table.Find(words, &used);
            if (!command) continue;
            std::string name = words[0].text + (used == 2 ? " " + words[1].text : "");
            reef::app::Args args(std::move(name),
                                 std::vector<reef::app::Word>(words.begin() + long(used), words.end()));
            reef::app::Step step = command->read(args);
            (void)step;
        } catch (const reef::app::LineError&) {
        }
    }
    return 0;
}
