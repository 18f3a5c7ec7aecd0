/*
 * Builds the pieces that social panels have in common: a frame clamped to the screen, texts,
 * buttons, a title, a count and paged grids of slots. The edge pieces take their places from the
 * half sizes of the frame, measured from the centre. Each slot gets two faces on one spot, and its
 * elements carry ids offset by the slot number, by which they can be found later.
 */
#include "ui/social_common.h"

#include <algorithm>
#include <utility>

namespace {

// The frame art of the full-screen panels.
constexpr float kFrameW = 960;
constexpr float kFrameH = 640;

// Slot pieces, relative to the slot's centre; the faces are 430 x 50.
constexpr float kSlotIconX = 185;
constexpr float kSlotPictureX = -180;
// Fixed, unlike the frame: on a screen narrower than 960 the pages keep this width.
constexpr float kPageWidth = 960;

void social_slot(reef::Element* page, int n, float x, float y, const SocialSlotGrid& grid) {
    reef::UIHost& host = Host();
    reef::Element* first = page->AppendUI(host.MakeDoClick(social_slot_ids::kFirstPlainFace + n, x, y));
    first->AppendUI(host.MakeImage(0, 0, "total_ui", 13, true));
    first->AppendUI(host.MakeUserRender(social_slot_ids::kFirstPlainArea + n, 0, 0));

    // Built after the first face, so while both are visible this one lies on top and takes the touches.
    reef::Element* second = page->AppendUI(host.MakeDoClick(social_slot_ids::kFirstPersonFace + n, x, y));
    second->AppendUI(host.MakeImage(0, 0, "total_ui", 12, true));
    reef::Element* area = second->AppendUI(host.MakeUserRender(social_slot_ids::kFirstPersonArea + n, 0, 0));
    // The icons of a slot share one position and differ by id. Slot numbers must stay below
    // kIconStep, or icon i of a later slot would get the id of icon i + 1 of an earlier one.
    for (size_t i = 0; i < grid.icon_frames.size(); ++i) {
        reef::Element* icon =
            area->AppendUI(host.MakeImage(kSlotIconX, 0, "popup_info", grid.icon_frames[i], true));
        icon->SetEventID(social_slot_ids::kFirstIcon + social_slot_ids::kIconStep * static_cast<int>(i) + n);
    }
    area->AppendUI(host.MakeImage(kSlotPictureX, 0, "popup_info", 54, true));
    social_text(area, "Name", 0, 11, 22);
    social_text(area, "Lv. ??", 0, -12, 22);
    if (grid.energy) {
        // Over the top left corner of the picture.
        area->AppendUI(host.MakeImage(kSlotPictureX - 18, 8, "icons", 7, true))
            ->SetEventID(social_slot_ids::kFirstEnergy + n);
    }
}

} // namespace

// Half sizes, capped at the art: a 1136 x 600 screen gives 480 and 300.
SocialFrame social_frame() {
    reef::UIHost& host = Host();
    return {std::min(host.GetScreenWidth(), kFrameW) / 2, std::min(host.GetScreenHeight(), kFrameH) / 2};
}

float social_bottom_row_y() {
    return -social_frame().half_h + 100;
}

reef::Element* social_text(reef::Element* parent, std::string text, float x, float y, int size, int h_align) {
    reef::Element* label = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    label->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    if (h_align != ALIGN_HORIZONTAL_CENTER) {
        label->SetCustomEvent(IE_TEXT_POS_ALIGN, h_align, ALIGN_VERTICAL_CENTER);
        label->SetCustomEvent(IE_TEXT_ALIGN, h_align);
    }
    // Comes last, so that the text is rendered with the size and alignment set above.
    label->SetCustomEvent(IE_TEXT_REFLASH);
    return label;
}

reef::Element* social_button(reef::Element* parent, int id, float x, float y, int frame, int label,
                             int label_size) {
    reef::UIHost& host = Host();
    reef::Element* button = parent->AppendUI(host.MakeDoClick(id, x, y));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    social_text(button, host.GetString(label), 0, 0, label_size);
    return button;
}

void social_back_button(reef::Element* parent) {
    SocialFrame frame = social_frame();
    social_button(parent, 9000, -frame.half_w + 75, frame.half_h - 42, 21, 1047, 24);
}

void social_title(reef::Element* parent, int title) {
    SocialFrame frame = social_frame();
    // Right-aligned, so a longer title grows towards the centre and its end stays 30 inside the
    // frame's edge.
    social_text(parent, Host().GetString(title), frame.half_w - 30, frame.half_h - 42, 38,
                ALIGN_HORIZONTAL_RIGHT);
}

void social_friend_count(reef::Element* parent) {
    reef::UIHost& host = Host();
    SocialFrame frame = social_frame();
    float y = social_bottom_row_y();
    parent->AppendUI(host.MakeImage(-frame.half_w + 70, y, "popup_info", 54, true));
    reef::Element* count = parent->AppendUI(host.MakeNumberFont(0, 123456, -frame.half_w + 110, y));
    count->SetEventID(6000);
    // The number font has its own codes: 1 is left here, while for texts it is the centre.
    count->SetCustomEvent(IE_NUMBERFONT_ALIGN, 1);
    count->SetCustomEvent(IE_NUMBERFONT_SCALE, 100);
    count->SetCustomEvent(IE_NUMBERFONT_TYPE, 0);
}

void social_slot_pages(reef::Element* slide, int pages, const SocialSlotGrid& grid) {
    for (int p = 0; p < pages; ++p) {
        reef::Element* page = slide->AppendUI(Host().MakeDoSlideChild(kPageWidth, 0));
        // Slots fill row by row, two to a row, and their numbers run on across pages. With 8 per
        // page, i = 3 on page 1 is slot 11, at x = 225, one row_step below top. Columns 450 apart
        // leave 20 between the 430-wide faces.
        for (int i = 0; i < grid.per_page; ++i) {
            int row = i / 2, column = i % 2;
            social_slot(page, grid.per_page * p + i, -225 + 450 * column, grid.top - grid.row_step * row,
                        grid);
        }
    }
}
