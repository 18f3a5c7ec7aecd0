// The web page's icons and texts, made by the native renderer: every emoji glyph the catalogue names, drawn
// by pango into an atlas at 1, 2 and 3 pixels a point (the device pixel ratios the page is drawn at), and
// every character each language's page may write, for its fonts to be cut to.
//
// usage: reefui_web_assets DATA_DIR OUT_DIR
//
// Writes OUT_DIR/glyphs@1x.png, glyphs@2x.png, glyphs@3x.png, OUT_DIR/glyphs.tsv (a line a glyph and scale:
// scale, the glyph's pixels in its atlas as x y w h, its ink within them as x y w h, the glyph's text) and
// OUT_DIR/texts/CODE.txt for each language. A glyph is drawn at the largest box any frame of the catalogue
// gives it at one pixel a point, times the scale (no more than kMostPixels a side); the page fits its ink
// into the box it is drawn in, as the native renderer fits the glyph's ink.
#include "host/languages.h"
#include "host/sheet_catalogue.h"
#include "render/look.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <glib-object.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace reef;

// Draws nothing: what DrawRole asks of the glyph layouts is all that is wanted of it.
class Sink final : public Painter {
  public:
    void Save() override {}
    void Restore() override {}
    void Translate(double, double) override {}
    void Scale(double, double) override {}
    void Rotate(double) override {}
    void Transform(const Affine&) override {}
    void BeginPath() override {}
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void CurveTo(double, double, double, double, double, double) override {}
    void Arc(double, double, double, double, double) override {}
    void ClosePath() override {}
    void Rect(double, double, double, double) override {}
    void RoundRect(double, double, double, double, double) override {}
    void Ellipse(double, double, double, double) override {}
    void Circle(double, double, double) override {}
    void Fill(Color) override {}
    void Fill(const Gradient&) override {}
    void Stroke(Color, const StrokeStyle&) override {}
    void Clip() override {}
    void Clear(Color) override {}
    void BeginGroup() override {}
    void EndGroup(double) override {}
    void Image(const ImageRef&, double, double, double, double, double, double, double, double) override {}
    void Frame(std::string_view, int, double, double, double) override {}
    void ShowRun(const TextRun&, double, double, Color) override {}
    void RunPath(const TextRun&, double, double) override {}
    void Text(std::string_view, double, double, double, Color) override {}
    double TextWidth(std::string_view, double) override { return 0; }
};

constexpr int kScales[] = {1, 2, 3};
constexpr int kGap = 2;          // pixels between glyphs, so that scaling one never samples its neighbour
constexpr int kAtlasWidth = 512; // pixels at 1x; the atlas grows downwards
// The most pixels a glyph's box has a side: the colour emoji are bitmaps of about this size, which the
// native renderer scales up for a larger box as the page does.
constexpr double kMostPixels = 128;

struct Box {
    double w = 0, h = 0;
};

// A glyph of the atlas: its text, the language whose forms it is drawn in, the box it is drawn to fit.
struct Wanted {
    std::string language;
    Box box;
};

struct Placed {
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;                    // in the atlas
    double ink_x = 0, ink_y = 0, ink_w = 0, ink_h = 0; // from (x, y)
    PangoLayout* layout = nullptr;
    double origin_x = 0, origin_y = 0; // the layout's origin from (x, y)
};

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "reefui_web_assets: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: reefui_web_assets DATA_DIR OUT_DIR\n");
        return 2;
    }
    const std::string data = argv[1];
    const std::filesystem::path out = argv[2];
    std::string error;
    SheetCatalogue sheets;
    sheets.SetDataFolder(data);
    if (!sheets.Load(data + "/sheets", &error) || !sheets.CheckRoles(&error)) return Fail(error);
    if (!render::look::CheckGlyphs(sheets, &error)) return Fail(error);
    std::error_code made;
    std::filesystem::create_directories(out / "texts", made);
    if (made) return Fail(out.string() + ": " + made.message());

    // Every glyph each frame asks for, in each language's words, at one pixel a point.
    std::map<std::string, Wanted> wanted; // by the text drawn
    for (const Language& language : Languages()) {
        auto strings = LoadLanguageTable(data, language, &error);
        if (!strings) return Fail(error);
        // What the language's page writes: its table, the words of the glyphs drawn as text, and ASCII (the
        // digits of numbers, the placeholders' labels).
        std::string texts;
        for (char c = ' '; c <= '~'; ++c) texts += c;
        texts += '\n';
        for (int id : strings->Ids()) texts += *strings->Find(id) + "\n";
        for (const auto& [name, sheet] : sheets.sheets()) {
            std::vector<const FrameInfo*> frames{&sheet.anim_frame};
            for (const auto& [index, info] : sheet.frame) frames.push_back(&info);
            for (const FrameInfo* info : frames) {
                if (info->glyph.empty() || !info->known) continue;
                Sink sink;
                render::look::DrawRole(
                    sink, {0, 0, info->w, info->h}, *info, 1, false,
                    {1, double(info->w) * info->h > 0.3 * 960 * 640, false},
                    [&](const std::string& glyph, bool title, double w, double h) -> const TextRun* {
                        std::string text = GlyphText(glyph, *strings);
                        if (title || !render::look::HasEmoji(text)) {
                            texts += text + "\n";
                            return nullptr;
                        }
                        auto [it, added] =
                            wanted.try_emplace(text, Wanted{std::string(language.layout), {w, h}});
                        it->second.box.w = std::max(it->second.box.w, w);
                        it->second.box.h = std::max(it->second.box.h, h);
                        return nullptr;
                    });
            }
        }
        if (!WriteText(out / "texts" / (std::string(language.code) + ".txt"), texts))
            return Fail((out / "texts").string() + ": cannot write");
    }

    std::string index;
    for (int scale : kScales) {
        // Laid out, then placed on shelves, the tallest first.
        std::vector<Placed> placed;
        std::vector<PangoContext*> contexts;
        for (const auto& [text, want] : wanted) {
            PangoContext* context = render::NewTextContext(pango_cairo_font_map_get_default());
            pango_context_set_language(context, pango_language_from_string(want.language.c_str()));
            contexts.push_back(context);
            Placed& p = placed.emplace_back();
            p.text = text;
            const double fit = std::min(1.0, kMostPixels / (std::max(want.box.w, want.box.h) * scale));
            p.layout = render::look::LayGlyph(context, text, false, want.box.w * scale * fit,
                                              want.box.h * scale * fit);
            PangoRectangle ink;
            pango_layout_get_extents(p.layout, &ink, nullptr);
            const double x0 = double(ink.x) / PANGO_SCALE, y0 = double(ink.y) / PANGO_SCALE;
            const double x1 = x0 + double(ink.width) / PANGO_SCALE,
                         y1 = y0 + double(ink.height) / PANGO_SCALE;
            p.w = int(std::ceil(x1) - std::floor(x0)), p.h = int(std::ceil(y1) - std::floor(y0));
            p.origin_x = -std::floor(x0), p.origin_y = -std::floor(y0);
            p.ink_x = x0 + p.origin_x, p.ink_y = y0 + p.origin_y;
            p.ink_w = x1 - x0, p.ink_h = y1 - y0;
        }
        std::vector<Placed*> order;
        for (Placed& p : placed) order.push_back(&p);
        std::stable_sort(order.begin(), order.end(),
                         [](const Placed* a, const Placed* b) { return a->h > b->h; });
        const int width = kAtlasWidth * scale;
        int x = kGap, y = kGap, shelf = 0;
        for (Placed* p : order) {
            if (x + p->w + kGap > width) x = kGap, y += shelf + kGap, shelf = 0;
            p->x = x, p->y = y;
            x += p->w + kGap;
            shelf = std::max(shelf, p->h);
        }
        const int height = std::max(1, y + shelf + kGap);
        // Within what a renderer makes (and what the page's player may decode).
        if (!render::ImageSize(float(width), float(height), 1))
            return Fail("the " + std::to_string(scale) + "x atlas would be " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, more than " +
                        std::to_string(render::kMaxImageSide) + " a side");

        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 1, 1, 1, 1); // the letters among an emoji's words are white, as drawn
        for (PangoContext* context : contexts) pango_cairo_update_context(cr, context);
        for (Placed& p : placed) {
            pango_layout_context_changed(p.layout);
            cairo_move_to(cr, p.x + p.origin_x, p.y + p.origin_y);
            pango_cairo_show_layout(cr, p.layout);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        render::Image image;
        image.width = width, image.height = height;
        image.pixels.resize(size_t(width) * size_t(height));
        const unsigned char* rows = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < height; ++row)
            std::copy_n(reinterpret_cast<const uint32_t*>(rows + size_t(row) * size_t(stride)), width,
                        image.pixels.begin() + ptrdiff_t(row) * width);
        cairo_surface_destroy(surface);
        const std::string png = (out / ("glyphs@" + std::to_string(scale) + "x.png")).string();
        if (!render::WritePng(image, png, &error)) return Fail(error);

        for (Placed& p : placed) {
            char line[160];
            std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t", scale, p.x, p.y,
                          p.w, p.h, p.ink_x, p.ink_y, p.ink_w, p.ink_h);
            index += line + p.text + "\n";
            g_object_unref(p.layout);
        }
        for (PangoContext* context : contexts) g_object_unref(context);
        std::printf("reefui_web_assets: %s: %zu glyphs, %d x %d pixels\n", png.c_str(), placed.size(), width,
                    height);
    }
    if (!WriteText(out / "glyphs.tsv", index)) return Fail((out / "glyphs.tsv").string() + ": cannot write");
    return 0;
}
