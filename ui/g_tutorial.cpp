// The tutorial overlay: six pages 880 points apart on a paged slide that the player drags through, with
// arrows and page dots around them. Only the start button on the last page ends it; the arrows, the dots
// and the page events are the game's.
#include "ui/g_tutorial.h"
#include "ui/panels.h"

#include <string>

namespace {

using g_tutorial::kPages;
using g_tutorial::kStart;
constexpr int kLastPage = kPages - 1;
constexpr float kPageSpacing = 880;

// Places on a page, relative to its centre; the slide shows 750 x 400 of it.
constexpr float kPageLeft = -350; // the left edge of the title text and the text
constexpr float kTitleImageY = 160;
constexpr float kTitleTextY = -95;
constexpr float kTextTop = -118;
constexpr float kLastTextRaise = 20;

reef::Element* g_tutorial_text(reef::Element* page, int string, float y, int size, float h) {
    reef::UIHost& host = Host();
    reef::Element* text = page->AppendUI(host.MakeText(host.GetString(string), kPageLeft, y));
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_LEFT);
    text->SetCustomEvent(IE_TEXT_RENDERSIZE, 700, h);
    return text;
}

// The page's text: string 5001 + k, except the last page's, which skips the eight strings of the help
// topics and stands a little higher because it has no title above it.
void g_tutorial_page_text(reef::Element* page, int k) {
    const bool last = k == kLastPage;
    const int string = last ? 5001 + k + 8 : 5001 + k;
    reef::Element* text = g_tutorial_text(page, string, last ? kTextTop + kLastTextRaise : kTextTop, 21, 80);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    text->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 235, 240, 245, 255);
    text->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
    text->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_TOP);
    text->SetCustomEvent(IE_TEXT_REFLASH);
}

void g_tutorial_page(reef::Element* slide, int k) {
    reef::UIHost& host = Host();
    reef::Element* page = slide->AppendUI(host.MakeTag(kPageSpacing * k, 0));
    const std::string sheet = "tutorial_0" + std::to_string(k + 1);
    page->AppendUI(host.MakeImage(0, 0, sheet, 0, true));
    if (k == kLastPage) {
        g_tutorial_page_text(page, k);
        reef::Element* start = page->AppendUI(host.MakeDoClick(kStart, 0, -45));
        start->AppendUI(host.MakeImage(0, 0, "tutorial_06", 1, true));
        return;
    }
    page->AppendUI(host.MakeImage(0, kTitleImageY, "tutorial_01", 1, true));
    reef::Element* title = g_tutorial_text(page, 1067 + k, kTitleTextY, 26, 40);
    title->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    title->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 50, 255);
    title->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    title->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    title->SetCustomEvent(IE_TEXT_REFLASH);
    g_tutorial_page_text(page, k);
}

void g_tutorial_arrow(reef::Element* parent, int id, float x, float y, int frame) {
    reef::UIHost& host = Host();
    reef::Element* arrow = parent->AppendUI(host.MakeDoClick(id, x, y));
    arrow->AppendUI(host.MakeImage(0, 0, "tutorial_01", frame, true));
}

} // namespace

void g_tutorial_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    constexpr float kPagesY = 60;
    reef::Element* holder = tag->AppendUI(host.MakeTag(0, kPagesY));
    reef::Element* slide =
        holder->AppendUI(host.MakeDoSlide(SLIDE_HORIZON, 0, kPageSpacing * kLastPage, kLastPage));
    slide->SetEventID(g_tutorial::kSlide);
    slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 750, 400);
    for (int k = 0; k < kPages; ++k) g_tutorial_page(slide, k);

    // The arrows stand at the screen's edges, level with the pages.
    const float edge = host.GetScreenWidth() / 2 - 45;
    g_tutorial_arrow(tag, g_tutorial::kPreviousArrow, -edge, kPagesY, 2);
    g_tutorial_arrow(tag, g_tutorial::kNextArrow, edge, kPagesY, 3);

    // The page dots, centred in a row along the bottom of the screen, each with its lit dot on it.
    constexpr float kDotStep = 50;
    const float dots_y = -host.GetScreenHeight() / 2 + 120; // clear of the status bar beneath
    for (int k = 0; k < kPages; ++k) {
        const float x = kDotStep * (k - (kPages - 1) / 2.0f);
        reef::Element* dot = tag->AppendUI(host.MakeDoClick(g_tutorial::kFirstDot + k, x, dots_y));
        dot->AppendUI(host.MakeImage(0, 0, "tutorial_01", 4, true));
        dot->AppendUI(host.MakeImage(0, 0, "tutorial_01", 5, true))->SetEventID(g_tutorial::kFirstLitDot + k);
    }

    tag->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_tutorial_push(Value) {}

void g_tutorial_pop() {}

void g_tutorial_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == kStart) host.PopPanel(host.GetMyTagID());
}
