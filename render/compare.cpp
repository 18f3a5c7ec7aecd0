// The pixel comparison behind golden images, and the versions of what the pictures depend on.
#include "render/backend.h"
#include "render/look.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <fontconfig/fontconfig.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace reef::render {

namespace {

// A pixel of the difference picture where nothing differs: the actual pixel, three quarters of the way to
// white, so that the marks stand out and the screen can still be read under them.
uint32_t Faded(uint32_t px) {
    // Alpha is forced opaque, since the loop below covers only the three low bytes.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (px >> shift) & 0xFF;
        // The result stays within 191 (from 0) to 255 (from 255), so no channel carries into the
        // next one.
        out |= (c + 3 * 255) / 4 << shift;
    }
    return out;
}

} // namespace

// Walks the larger width by the larger height, so images of different sizes still compare: 4x2
// against 3x5 gives a total of 20, and a position missing from either image, or from both, counts
// as differing. `marked` may be null; it must be neither input, because it is overwritten before
// the pixels are read.
Comparison Compare(const Image& expected, const Image& actual, int level_threshold, Image* marked) {
    Comparison result;
    result.same_size = expected.width == actual.width && expected.height == actual.height;
    const int w = std::max(expected.width, actual.width), h = std::max(expected.height, actual.height);
    result.total = long(w) * h;
    if (marked) {
        *marked = actual;
        for (uint32_t& px : marked->pixels) px = Faded(px);
    }
    auto at = [](const Image& img, int x, int y, uint32_t& px) {
        if (x >= img.width || y >= img.height) return false;
        const size_t i = size_t(y) * img.width + x;
        // A pixel store shorter than its stated size reads as missing pixels, not past its end.
        if (i >= img.pixels.size()) return false;
        px = img.pixels[i];
        return true;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = 0, b = 0;
            const bool in_expected = at(expected, x, y, a), in_actual = at(actual, x, y, b);
            bool differs = !in_expected || !in_actual;
            // Alpha is compared too, and the first channel over the threshold settles it. The
            // threshold itself still passes: at 2, 10 against 12 is equal and 10 against 13
            // differs.
            for (int shift = 0; shift < 32 && !differs; shift += 8) {
                const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
                differs = std::abs(ca - cb) > level_threshold;
            }
            if (!differs) continue;
            ++result.differing;
            // `marked` has the size of `actual`, so only positions found there can be written.
            if (marked && in_actual) marked->pixels[size_t(y) * marked->width + x] = 0xFFFF00FFu; // magenta
            PixelRect& box = result.box;
            if (box.empty()) {
                // The far edges are exclusive: a lone pixel at (5, 7) gives {5, 7, 6, 8}, which is
                // no longer empty, so later pixels widen it.
                box = {x, y, x + 1, y + 1};
            } else {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return result;
}

namespace {

// "DejaVu Sans 2.37 DejaVuSans.ttf": the version fontconfig reads from the file that the family resolves to.
std::string FontVersion(const char* family) {
    std::string line = std::string("font ") + family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return line + " ?";
    // Both substitutions must come before the match, which relies on the configured aliases and
    // defaults they fill in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return line + " ?";
    int version = 0;
    FcChar8* file = nullptr;
    char text[32];
    // The version is 16.16 fixed point: 155320 prints as 2.370.
    if (FcPatternGetInteger(match, FC_FONTVERSION, 0, &version) == FcResultMatch)
        std::snprintf(text, sizeof text, " %.3f", double(version) / 65536.0);
    else
        std::snprintf(text, sizeof text, " ?");
    line += text;
    // `file` points into `match`, so its name is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        line += " " + std::filesystem::path(reinterpret_cast<const char*>(file)).filename().string();
    FcPatternDestroy(match);
    return line;
}

} // namespace

std::string LibraryVersions() {
    const int fc = FcGetVersion();
    char fontconfig[32];
    // The version is packed in decimal: 21402 becomes 2.14.2.
    std::snprintf(fontconfig, sizeof fontconfig, "%d.%d.%d", fc / 10000, fc / 100 % 100, fc % 100);
    std::string text;
    text += BackendVersion() + "\n";
    text += TextLayoutVersion() + "\n";
    text += std::string("pixman ") + pixman_version_string() + "\n";
    text += std::string("fontconfig ") + fontconfig + "\n";
    for (const char* family : {look::kTitleFont, look::kIconFont}) text += FontVersion(family) + "\n";
    return text;
}

} // namespace reef::render
