// The popup that explains a sea animal's total stats: its gauge and a grid of numbers by growth stage (rows)
// and rebirth count (columns). The game fills the gauge, the column headers and the numbers.
#include "ui/g_seanimal_stat_help.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

using g_seanimal_stat_help::kColumns;
using g_seanimal_stat_help::kRows;
constexpr int kStageNames[kRows] = {10102, 10103, 10104}; // fry, adult, evolution
constexpr float kRowPitch = 32;
constexpr float kColumnPitch = 88;
constexpr float kHeaderY = -30;      // the row of column headers
constexpr float kFirstColumnX = -82; // column 0; the row captions stand one column further left
constexpr float kCaptionX = -176;

constexpr care::TextStyle kExplanation{.size = 19,
                                       .weight = FONT_BOLD,
                                       .color = care::kDark,
                                       .pos_h = ALIGN_HORIZONTAL_CENTER,
                                       .pos_v = ALIGN_VERTICAL_TOP,
                                       .align = ALIGN_HORIZONTAL_CENTER,
                                       .box_w = 570,
                                       .box_h = 100};
constexpr care::TextStyle kCaption{.size = 19, .color = care::kDark};
constexpr care::TextStyle kGridText{
    .size = 18, .weight = FONT_BOLD, .color = care::kDark, .align = ALIGN_HORIZONTAL_CENTER};
// Column headers are not refreshed: the game writes the rebirth counts into them.
constexpr care::TextStyle kColumnHeader{.size = 18,
                                        .weight = FONT_BOLD,
                                        .color = care::kDark,
                                        .align = ALIGN_HORIZONTAL_CENTER,
                                        .refresh = false};

float g_seanimal_stat_help_column(int c) {
    return kFirstColumnX + kColumnPitch * c;
}
float g_seanimal_stat_help_row(int r) {
    return kHeaderY - kRowPitch * (r + 1);
}

} // namespace

void g_seanimal_stat_help_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 30));
    reef::Element* content = care::ScalePair(holder, 0.3f, 0.3f);

    care::Image(content->AppendUI(host.MakeBackFrame(0, 0)), 0, 0, "popup_info", 151);
    care::StringText(content, 1014, 0, 182, care::kTitle, 1004);
    care::StringText(content, 2052, 0, 142, kExplanation, 1005);

    // The total-stat gauge with its caption.
    care::StringText(content, 1014, -125, 12, care::RightAligned(kCaption));
    care::Text(content, ":", -115, 12, kCaption);
    content->AppendUI(host.MakeImageGage(5, 12, "popup_info", 154, 100))
        ->SetEventID(g_seanimal_stat_help::kTotal);

    // The grid: headers by rebirth count, one row per growth stage.
    care::StringText(content, 28, kCaptionX, kHeaderY, kCaption);
    for (int c = 0; c < kColumns; ++c)
        care::StringText(content, 114, g_seanimal_stat_help_column(c), kHeaderY, kColumnHeader,
                         g_seanimal_stat_help::kFirstColumnHeader + c);
    for (int r = 0; r < kRows; ++r)
        care::StringText(content, kStageNames[r], kCaptionX, g_seanimal_stat_help_row(r), kGridText);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            reef::Element* cell = content->AppendUI(
                host.MakeNumberFont(0, 999, g_seanimal_stat_help_column(c), g_seanimal_stat_help_row(r)));
            cell->SetEventID(g_seanimal_stat_help::kFirstCell + c + 10 * r);
            cell->SetCustomEvent(IE_NUMBERFONT_ALIGN, 2);
            cell->SetCustomEvent(IE_NUMBERFONT_SCALE, 85);
            cell->SetCustomEvent(IE_NUMBERFONT_TYPE, 0);
        }
    }

    reef::Element* ok = content->AppendUI(host.MakeDoClick(1000, 0, -180));
    care::Image(ok, 0, 0, "popup_info", 104);
    care::StringText(ok, 76, 0, 0, {.size = 28});
    content->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_seanimal_stat_help_push(Value) {
    care::Reopen(Host().GetMyTagID());
}

void g_seanimal_stat_help_pop() {}

void g_seanimal_stat_help_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 1000) {
        // The popup leaves the stack on the touch itself; should the host still report the shrinking's end,
        // the second pop finds nothing stacked and does nothing.
        care::Start(host.GetMyTagID(), 5001);
        host.PopPanel(host.GetMyTagID());
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.PopPanel(host.GetMyTagID());
    }
}
