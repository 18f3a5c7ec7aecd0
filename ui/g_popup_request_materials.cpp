// The materials request: a title, an explanation, the cost in coins, and OK and Cancel, which close it alike.
// The host opens it under a tag of its own, so every search goes through GetMyTagID.
#include "ui/g_popup_request_materials.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

constexpr care::TextStyle kExplanation{.size = 20,
                                       .weight = FONT_EXTRABOLD,
                                       .color = care::kDark,
                                       .back = care::kLight,
                                       .stroke = 2,
                                       .align = ALIGN_HORIZONTAL_CENTER,
                                       .box_w = 580,
                                       .box_h = 60};
// Fields not named here, such as the stroke and the box, keep the defaults of TextStyle.
constexpr care::TextStyle kCostCaption{.size = 25, .weight = FONT_EXTRABOLD, .color = care::kDark};

// Both buttons share the row at y -125. The label is appended after the image, so it lies on top
// of it.
reef::Element* g_popup_request_materials_button(reef::Element* parent, int id, float x, int frame,
                                                int label) {
    reef::Element* button = parent->AppendUI(Host().MakeDoClick(id, x, -125));
    care::Image(button, 0, 0, "popup_info", frame);
    care::StringText(button, label, 0, 0, {.size = 24});
    return button;
}

} // namespace

void g_popup_request_materials_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));
    // No element in this function is given id 5001, yet the event handler starts that action and
    // waits for its end; it relies on the pair built here to carry the id.
    reef::Element* content = care::ScalePair(holder, 0.3f, 0.3f);

    care::Image(content, 0, 0, "popup_info", 128);
    // The second argument is the string and the last the element's id, so 1005 is the title's
    // string here but the explanation's element id on the next line.
    care::StringText(content, 1005, 0, 140, care::kTitle, 1004);
    care::StringText(content, 2017, 0, 72, kExplanation, 1005);

    care::StringText(content, 1049, -80, 8, kCostCaption);
    care::Image(content, 10, 8, "popup_info", 20);
    // The number is built with 123456 and keeps it until something sets another through kCost.
    reef::Element* cost = content->AppendUI(host.MakeNumberFont(0, 123456, 90, 8));
    cost->SetEventID(g_popup_request_materials::kCost);
    // An empty tag between the cost line at 8 and the buttons at -125; nothing is put into it
    // here.
    content->AppendUI(host.MakeTag(0, -48))->SetEventID(8000);

    // Cancel stands on the right and OK on the left, the reverse of the notice popup.
    g_popup_request_materials_button(content, g_popup_request_materials::kCancel, 110, 105, 77);
    g_popup_request_materials_button(content, g_popup_request_materials::kConfirm, -110, 104, 76);
}

void g_popup_request_materials_push(Value) {
    care::Reopen(Host().GetMyTagID());
}

void g_popup_request_materials_pop() {}

// Either button starts the same closing action, and the panel is popped only when 5001 ends. The
// choice is not stored, so code that must tell OK from Cancel has to read the id of the touch
// event itself.
void g_popup_request_materials_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int id = evt.GetEventID();
    if (evt.GetEventType() == UE_TOUCH_UP &&
        (id == g_popup_request_materials::kConfirm || id == g_popup_request_materials::kCancel)) {
        care::Start(host.GetMyTagID(), 5001);
    } else if (evt.GetEventType() == UE_ACTION_END && id == 5001) {
        host.PopPanel(host.GetMyTagID());
    }
}
