// The sheet catalogue's reader and its atlas check on any bytes, the atlas decoded as a load decodes it. The
// input is a catalogue, and after a line "--png--" the bytes of the atlas it may name as atlas.png; after
// "--png-checked--" instead, the harness first puts right the check of every whole chunk, so that changed
// bytes get past the structure check to the decoder. The catalogue answers, or an error naming the file, and
// never crashes.
#include "host/sheet_catalogue.h"
#include "render/render.h"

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

uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Rewrites the check of every chunk that the bytes hold whole, after the signature.
void PutChecksRight(std::string& png) {
    auto* p = reinterpret_cast<unsigned char*>(png.data());
    for (size_t pos = 8; png.size() >= pos + 12;) {
        const uint32_t length = uint32_t(p[pos]) << 24 | uint32_t(p[pos + 1]) << 16 |
                                uint32_t(p[pos + 2]) << 8 | uint32_t(p[pos + 3]);
        if (length > png.size() - pos - 12) return;
        const uint32_t crc = Crc32(p + pos + 4, size_t(length) + 4);
        for (int i = 0; i < 4; ++i) p[pos + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        pos += 12 + size_t(length);
    }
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
    std::string png;
    const struct {
        std::string_view mark;
        bool checked;
    } kinds[] = {{"\n--png--\n", false}, {"\n--png-checked--\n", true}};
    for (const auto& kind : kinds) {
        const size_t split = input.find(kind.mark);
        if (split == std::string_view::npos) continue;
        png = std::string(input.substr(split + kind.mark.size()));
        input = input.substr(0, split + 1);
        if (kind.checked) PutChecksRight(png);
        break;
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
    ok = catalogue.CheckAtlases(&error, reef::render::PngDecodeProblem);
    Check(ok, error, file);
    for (const auto& [name, sheet] : catalogue.sheets())
        for (const auto& [index, frame] : sheet.frame) (void)catalogue.Frame(name, index);
    return 0;
}
