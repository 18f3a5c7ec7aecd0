// The sheet catalogue's reader and its atlas check on any bytes. The input is a catalogue, and after a line
// "--png--" the bytes of the atlas it may name as atlas.png; the catalogue answers, or an error naming the
// file, and never crashes.
#include "host/sheet_catalogue.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A folder of the process's own for the atlas, removed when the process ends.
struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("reefui_fuzz_sheets_" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& Folder() {
    static const TempFolder folder;
    return folder.path;
}

void Check(bool ok, const std::string& error, const std::string& file) {
    if (!ok && error.rfind(file + ":", 0) != 0) {
        std::fprintf(stderr, "an error that does not name the file: %s\n", error.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view png;
    if (size_t split = input.find("\n--png--\n"); split != std::string_view::npos) {
        png = input.substr(split + 9);
        input = input.substr(0, split + 1);
    }
    const std::string file = (Folder() / "fuzz.tsv").string();
    reef::SheetCatalogue catalogue;
    std::string error;
    bool ok = catalogue.Parse(input, file, &error);
    Check(ok, error, file);
    if (!ok) return 0;
    // The atlas check reads the files the catalogue names: only the one this input brings.
    const std::string atlas = (Folder() / "atlas.png").string();
    for (const auto& [name, sheet] : catalogue.sheets())
        if (!sheet.atlas.empty() && sheet.atlas != atlas) return 0;
    std::ofstream(atlas, std::ios::binary | std::ios::trunc).write(png.data(), std::streamsize(png.size()));
    ok = catalogue.CheckAtlases(&error);
    Check(ok, error, file);
    for (const auto& [name, sheet] : catalogue.sheets())
        for (const auto& [index, frame] : sheet.frame) (void)catalogue.Frame(name, index);
    return 0;
}
