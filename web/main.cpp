// The page's wasm: the host, the registry's panels and the stand-in game, played from the logo as
// `reefui play` plays them. web/page.js calls these functions; each frame answers a paint buffer
// (web/paint_buffer.h) for web/player.js, or nothing when the frame would look as the one before.
#include "game/stand_in_game.h"
#include "host/languages.h"
#include "host/ui_host.h"
#include "ui/bind_ui_files.h"
#include "web/frame_recorder.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace reef;

constexpr float kScreenWidth = 960, kScreenHeight = 640; // points, as every session starts
// The most time one frame advances the clock: a page brought back from a hidden tab resumes where it was
// rather than running a long pause through at once.
constexpr float kLongestFrame = 0.1f;

struct Page {
    UIHost host;
    game::StandInGame game{host};
    web::FrameRecorder recorder;
    bool labels = false;
    std::string_view language; // its table's code
    int canvas_w = 0, canvas_h = 0;
    float ppp = 1, left = 0, top = 0; // the screen in the canvas: pixels a point, and its corner
};
std::unique_ptr<Page> page;
std::string problem;

// A view state by its GS_VIEW_ name or its number.
std::optional<int> ReadView(std::string_view word) {
    for (const NamedConstant& c : AllConstants())
        if (c.name.starts_with("GS_VIEW_") && (c.name == word || std::to_string(c.value) == word))
            return c.value;
    return std::nullopt;
}

bool LoadData(UIHost& host, const Language& language) {
    auto strings = LoadLanguageTable("/data", language, &problem);
    if (!strings) return false;
    host.SetStrings(std::move(*strings));
    SheetCatalogue sheets;
    sheets.SetDataFolder("/data");
    if (!sheets.Load("/data/sheets", &problem) || !sheets.CheckRoles(&problem)) return false;
    host.SetSheets(std::move(sheets));
    return true;
}

} // namespace

extern "C" {

/// Starts the game: from the logo, or straight in a view state (`view` empty: the logo). Answers an empty
/// text, or what is wrong (a parameter of the address, the data).
EMSCRIPTEN_KEEPALIVE const char* reef_start(const char* view, const char* language, int labels) {
    problem.clear();
    std::optional<int> state;
    if (*view && !(state = ReadView(view))) {
        problem = std::string("view=") + view + ": not a view state (a GS_VIEW_ name or its number)";
        return problem.c_str();
    }
    std::optional<LanguageChoice> lang = ReadLanguage(*language ? language : "en");
    if (!lang) {
        problem = std::string("language=") + language + ": not a language (";
        for (std::string_view code : LanguageCodes()) problem += std::string(code) + ", ";
        problem += "or an index)";
        return problem.c_str();
    }
    page = std::make_unique<Page>();
    page->labels = labels != 0;
    page->language = lang->table->code;
    UIHost& host = page->host;
    host.SetScreenSize(kScreenWidth, kScreenHeight);
    host.SetLanguage(lang->index);
    host.SetDefinitions(PanelCatalogue());
    host.SetRegistryHooks(RegistryHooksForHost());
    host.SetGame(&page->game);
    if (!LoadData(host, *lang->table)) {
        page.reset();
        return problem.c_str();
    }
    RegistUIFiles(host);
    if (state) {
        OpenPanel_Title();
        OpenPanel_Game();
        host.ChangeUIState(*state, true, Value{});
    } else {
        page->game.StartLogo();
    }
    return problem.c_str();
}

/// Advances the clock by `seconds` and records the frame for a canvas of `width` x `height` pixels, the
/// screen fitted into it and centred. Answers the paint buffer, or 0 when nothing differs.
EMSCRIPTEN_KEEPALIVE const uint32_t* reef_frame(float seconds, int width, int height) {
    if (!page || width <= 0 || height <= 0) return nullptr;
    Page& p = *page;
    if (seconds > 0) p.host.Tick(std::min(seconds, kLongestFrame));
    if (width != p.canvas_w || height != p.canvas_h) {
        p.canvas_w = width, p.canvas_h = height;
        p.ppp = std::min(width / kScreenWidth, height / kScreenHeight);
        p.left = std::floor((width - kScreenWidth * p.ppp) / 2);
        p.top = std::floor((height - kScreenHeight * p.ppp) / 2);
        p.recorder.Forget();
    }
    const std::vector<uint32_t>* buffer =
        p.recorder.Record(p.host, &p.game, p.ppp, p.left, p.top, width, height, p.labels);
    return buffer ? buffer->data() : nullptr;
}

/// The code of the language started in (its fonts are the page's to load), or an empty text.
EMSCRIPTEN_KEEPALIVE const char* reef_language() {
    return page ? page->language.data() : "";
}

/// The glyph atlases the page has decoded, bit s - 1 for scale s.
EMSCRIPTEN_KEEPALIVE void reef_atlas(unsigned loaded) {
    if (page) page->recorder.SetAtlasScales(loaded);
}

/// Makes the next frame whole, as after a resize (for the benchmark of a whole frame).
EMSCRIPTEN_KEEPALIVE void reef_forget() {
    if (page) page->recorder.Forget();
}

/// A touch at a canvas pixel: 0 down, 1 move, 2 up.
EMSCRIPTEN_KEEPALIVE void reef_touch(int phase, float x, float y) {
    if (!page || phase < 0 || phase > 2) return;
    Page& p = *page;
    Vec2 point{(x - p.left) / p.ppp - kScreenWidth / 2, kScreenHeight / 2 - (y - p.top) / p.ppp};
    p.host.Touch(TouchPhase(phase), point);
}

/// The stack, bottom first, each panel by the word a scenario's `expect stack` names it by (TagWordOf):
/// what the page's tests check a screen by.
EMSCRIPTEN_KEEPALIVE const char* reef_stack() {
    static std::string text;
    text.clear();
    if (!page) return "";
    const UIHost& host = page->host;
    for (int tag : host.Stack()) text += (text.empty() ? "" : " ") + TagWordOf(host, tag);
    return text.c_str();
}

} // extern "C"
