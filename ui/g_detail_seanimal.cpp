// The full-screen information popup of one sea animal. The left column holds the info tabs, the animal's
// picture (drawn by the game), its class, growth grade and rebirth count, and its age; the right part holds
// its condition, traits and abilities, with its total stats and the stat-help button along the bottom. Every
// value sits in an element the game fills by id; the panel owns the layout, the opening and closing, and the
// render flag.
#include "ui/g_detail_seanimal.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

constexpr int kTag = TAG_DETAIL_SEANIMAL;

// Left column: the info tabs over the animal's picture, then the info rows and the age bar.
constexpr float kTabX = -396, kTabPitch = 106, kTabY = 204;
constexpr int kTabLabels[3] = {1050, 1029, 10};                  // basic info, skill info, costume
constexpr float kInfoX = -300, kInfoTop = -125, kInfoPitch = 35; // the separators of the info rows
constexpr int kInfoLabels[3] = {109, 41, 110};                   // class, growth grade, rebirth count
constexpr float kAgeX = -250, kAgeY = -240;

// Right part: three columns of rows. The ability rows are where the game draws the ability values. Trait
// names wrap to two lines in their boxes, so their rows stand further apart.
constexpr float kColumnCaptionY = 192;
constexpr float kConditionX = 10, kTraitX = 200, kAbilityX = 340;
constexpr float kAbilityTop = 142, kAbilityPitch = 40; // the condition rows share them
constexpr float kTraitTop = 152, kTraitPitch = 44;
constexpr int kConditionNames[5] = {86, 87, 88, 89, 90};     // hunger, fun, rest, luxury, social
constexpr int kTraitNames[7] = {92, 93, 94, 95, 96, 97, 91}; // five needs, talk frequency, health
constexpr int kAbilityNames[5] = {100, 101, 102, 103, 104};  // body, intelligence, sense, charm, luck

// Right part, bottom row: the total-stat caption, its gauge, and the stat-help button.
constexpr float kTotalY = -205;
constexpr float kTotalCaptionX = -40, kTotalGaugeX = 150, kHelpX = 370;

// The popup's frame is a dark panel over the aquarium: light texts, warm headings.
constexpr reef::Rgba kText = care::kLight;
constexpr reef::Rgba kHeading{255, 214, 130, 255};
constexpr care::TextStyle kBody{.size = 19, .color = kText};
constexpr care::TextStyle kTabLabel{.size = 19, .color = kText, .align = ALIGN_HORIZONTAL_CENTER};
constexpr care::TextStyle kSelectedTabLabel{.size = 19, .align = ALIGN_HORIZONTAL_CENTER};
constexpr care::TextStyle kColumnCaption{.size = 20, .color = kHeading};
constexpr care::TextStyle kTraitText{.size = 18, .color = kText};
constexpr care::TextStyle kTraitName{.size = 18,
                                     .color = kText,
                                     .pos_h = ALIGN_HORIZONTAL_RIGHT,
                                     .align = ALIGN_HORIZONTAL_RIGHT,
                                     .box_w = 100,
                                     .box_h = 50};
constexpr care::TextStyle kAbilityName{.size = 18,
                                       .color = kText,
                                       .pos_h = ALIGN_HORIZONTAL_LEFT,
                                       .align = ALIGN_HORIZONTAL_LEFT,
                                       .box_w = 70,
                                       .box_h = 50};

float g_detail_seanimal_ability_y(int i) {
    return kAbilityTop - kAbilityPitch * i;
}
float g_detail_seanimal_trait_y(int i) {
    return kTraitTop - kTraitPitch * i;
}
float g_detail_seanimal_info_y(int i) {
    return kInfoTop - kInfoPitch * i;
}

reef::Element* g_detail_seanimal_gauge(reef::Element* parent, int id, float x, float y, const char* sheet,
                                       int frame) {
    reef::Element* gauge = parent->AppendUI(Host().MakeImageGage(x, y, sheet, frame, 100));
    gauge->SetEventID(id);
    return gauge;
}

// An info tab: the tab image with its label.
void g_detail_seanimal_tab(reef::Element* parent, int frame, int i, int id, const care::TextStyle& style) {
    reef::Element* tab = care::Image(parent, kTabX + kTabPitch * i, kTabY, "popup_info", frame);
    if (id != 0) tab->SetEventID(id);
    care::StringText(tab, kTabLabels[i], 0, 0, style);
}

// An info row: the separator, the label right of which it stands, and the value, which shows the label's
// own text until the game writes it.
void g_detail_seanimal_info_row(reef::Element* parent, int i) {
    reef::Element* colon = care::Text(parent, ":", kInfoX, g_detail_seanimal_info_y(i), kBody);
    const std::string label = Host().GetString(kInfoLabels[i]);
    reef::Element* name = care::Text(colon, label, -8, 0, care::RightAligned(kBody));
    care::Text(name, label, 16, 0, care::LeftAligned(kBody), g_detail_seanimal::kFirstInfoValue + i);
}

// A condition row: the gauge, its icon (itself a gauge) left of it, and its name over the bar.
void g_detail_seanimal_condition(reef::Element* parent, int i) {
    reef::Element* gauge =
        g_detail_seanimal_gauge(parent, g_detail_seanimal::kFirstCondition + i, kConditionX,
                                g_detail_seanimal_ability_y(i), "popup_info", 152);
    g_detail_seanimal_gauge(gauge, g_detail_seanimal::kFirstConditionIcon + i, -96, 0, "icons", 37 + i);
    care::StringText(gauge, kConditionNames[i], -64, 0, care::LeftAligned(kBody));
}

} // namespace

void g_detail_seanimal_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* content = care::ScalePair(holder, 0.3f, 0.3f);

    care::Image(content, 0, 0, "popup_info", 103);
    care::Image(content, 0, 0, "popup_info", 148);
    care::TextStyle title = care::kTitle;
    title.size = 38;
    care::Text(content, "INFORMATION", 0, 268, title);
    reef::Element* back = content->AppendUI(host.MakeDoClick(9000, 385, 268));
    care::Image(back, 0, 0, "popup_info", 21);
    care::StringText(back, 1047, 0, 0, {.size = 25});

    // The info tabs are pictures only; the first always shows the selected look.
    care::StringText(content, 1052, kTabX + kTabPitch, kTabY + 32, kBody);
    for (int i = 0; i < 3; ++i) g_detail_seanimal_tab(content, 11, i, 1010 + i, kTabLabel);
    g_detail_seanimal_tab(content, 10, 0, 0, kSelectedTabLabel);

    for (int i = 0; i < 3; ++i) g_detail_seanimal_info_row(content, i);
    reef::Element* age =
        g_detail_seanimal_gauge(content, g_detail_seanimal::kAge, kAgeX, kAgeY, "popup_info", 153);
    reef::Element* age_icon = care::Image(age, -170, 0, "popup_info", 19);
    care::StringText(age_icon, 1046, 18, 0, care::LeftAligned(kTraitText));

    care::StringText(content, 84, kConditionX, kColumnCaptionY, kColumnCaption);
    care::StringText(content, 27, kTraitX, kColumnCaptionY, kColumnCaption);
    care::StringText(content, 108, kAbilityX + 30, kColumnCaptionY, kColumnCaption);

    for (int i = 0; i < 5; ++i) g_detail_seanimal_condition(content, i);

    for (int i = 0; i < 7; ++i) care::Text(content, ":", kTraitX, g_detail_seanimal_trait_y(i), kTraitText);
    for (int i = 0; i < 7; ++i)
        care::StringText(content, kTraitNames[i], kTraitX - 6, g_detail_seanimal_trait_y(i), kTraitName,
                         2200 + i);
    for (int i = 0; i < 5; ++i)
        g_detail_seanimal_gauge(content, g_detail_seanimal::kFirstTrait + i, kTraitX + 50,
                                g_detail_seanimal_trait_y(i), "popup_info", 146);
    for (int i = 5; i < 7; ++i)
        g_detail_seanimal_gauge(content, g_detail_seanimal::kFirstTrait + i, kTraitX + 50,
                                g_detail_seanimal_trait_y(i), "popup_info", 147);

    for (int i = 0; i < 5; ++i)
        care::StringText(content, kAbilityNames[i], kAbilityX, g_detail_seanimal_ability_y(i), kAbilityName);
    for (int i = 0; i < 5; ++i)
        care::Image(content, kAbilityX - 20, g_detail_seanimal_ability_y(i), "icons", 31 + i);

    reef::Element* help = content->AppendUI(host.MakeDoClick(1030, kHelpX, kTotalY));
    care::Image(help, 0, 0, "popup_info", 10);
    care::StringText(help, 1051, 0, 0, {.size = 19});
    care::StringText(content, 1014, kTotalCaptionX, kTotalY, kBody);
    g_detail_seanimal_gauge(content, g_detail_seanimal::kTotal, kTotalGaugeX, kTotalY, "popup_info", 154);

    content->AppendUI(host.MakeUserRender(g_detail_seanimal::kPicture, 0, 0));
}

void g_detail_seanimal_push(Value) {
    // The status bar stays over the popup.
    Host().MoveToTopPanel(TAG_BASEMENU_UNDER);
    care::Reopen(kTag);
}

void g_detail_seanimal_pop() {}

void g_detail_seanimal_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    reef::Element* root = host.SearchUI(kTag, -1);
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        care::Start(kTag, 5001);
        root->SetCustomEvent(IE_END_RENDER, 0);
    } else if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 1030) {
        host.PushPanel(TAG_SEANIMAL_STAT_HELP, true);
        host.MoveToTopPanel(TAG_SEANIMAL_STAT_HELP);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5000) {
        // Open and covering the screen: nothing beneath needs drawing.
        root->SetCustomEvent(IE_END_RENDER, 1);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.ChangePreUIState(false);
        root->SetCustomEvent(IE_END_RENDER, 0);
    }
}
