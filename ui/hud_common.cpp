/*
 * Builds two pieces for the HUD panels, an icon button and a styled text, each appended to the
 * given parent and returned so that the caller can go on setting it up.
 */
#include "ui/hud_common.h"

#include <utility>

reef::Element* hud_icon_button(reef::Element* parent, int id, float x, float y, int icon_frame,
                               int label_frame, float label_gap) {
    reef::UIHost& host = Host();
    reef::Element* button = parent->AppendUI(host.MakeDoClick(id, x, y));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", icon_frame, true));
    // Up is positive y, so the gap is subtracted: a gap of 40 puts the label at y -40 from the
    // button's centre.
    button->AppendUI(host.MakeImage(0, -label_gap, "popup_info", label_frame, true));
    return button;
}

reef::Element* hud_text(reef::Element* parent, std::string text, float x, float y, int size, reef::Rgba color,
                        int weight, int align_h, bool refresh) {
    reef::Element* label = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    label->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, color.r, color.g, color.b, color.a);
    label->SetCustomEvent(IE_TEXT_FONT_NAME, weight);
    label->SetCustomEvent(IE_TEXT_POS_ALIGN, align_h, ALIGN_VERTICAL_CENTER);
    // Comes last so that the text is rendered with the settings above.
    if (refresh) label->SetCustomEvent(IE_TEXT_REFLASH);
    return label;
}
