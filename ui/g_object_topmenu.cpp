// The object top menu: the bar that slides down from the top edge when the player selects an object in the
// aquarium. One tree serves six entity kinds; each push hides every kind's elements and shows the pushed
// kind's.
#include "ui/g_object_topmenu.h"
#include "ui/panels.h"

#include "ui/hud_common.h"

namespace {

// Places along the bar, from its left end to its right end; the bar is 960 points wide, centred, and the
// buttons at its ends 110.
constexpr float kLeftButtonX = -420;
constexpr float kRightButtonX = 420;
constexpr float kTextX = -350; // the name and the lower line start here
constexpr float kUpperLineY = 14;
constexpr float kLowerLineY = -14;
constexpr float kMiddleGaugeX = -40;
constexpr float kProgressGaugeX = 220;
constexpr float kIconLeftOfGauge = -116; // an icon just left of a 200-point gauge
constexpr float kConditionX = 160;       // the first of the five condition icons
constexpr float kConditionStep = 50;

constexpr reef::Rgba kWhite{255, 255, 255, 255};

// A command button: the button image with its label written on it.
void g_object_topmenu_button(reef::Element* bar, int id, float x, int frame, int label_string,
                             int label_id = 0) {
    reef::UIHost& host = Host();
    reef::Element* button = bar->AppendUI(host.MakeDoClick(id, x, 0));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    reef::Element* label =
        hud_text(button, host.GetString(label_string), 0, 0, 16, kWhite, FONT_BOLD, ALIGN_HORIZONTAL_CENTER);
    if (label_id != 0) label->SetEventID(label_id);
}

// A kind line on the lower line of the left part.
void g_object_topmenu_kind_line(reef::Element* bar, int id, int string) {
    hud_text(bar, Host().GetString(string), kTextX, kLowerLineY, 17, kWhite, FONT_NORMAL,
             ALIGN_HORIZONTAL_LEFT)
        ->SetEventID(id);
}

reef::Element* g_object_topmenu_gauge(reef::Element* bar, int id, float x, int frame) {
    reef::Element* gauge = bar->AppendUI(Host().MakeImageGage(x, 0, "popup_info", frame, 100));
    gauge->SetEventID(id);
    return gauge;
}

} // namespace

void g_object_topmenu_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    // The close areas lie beneath everything else: the middle band of the screen, and its right half.
    root->AppendUI(host.MakeDoClick(9000, 0, 0))->AppendUI(host.MakeEventBox(0, 0, 1100, 460));
    root->AppendUI(host.MakeDoClick(9001, 240, 0))->AppendUI(host.MakeEventBox(0, 0, 480, 460));

    reef::Element* tag = root->AppendUI(host.MakeTag(0, host.GetScreenHeight() / 2 + 50));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, -89, 1.0, 0));
    open->SetEventID(5000);
    reef::Element* bar = open->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, 100, 1.0, 0));
    bar->SetEventID(5001);

    bar->AppendUI(host.MakeImage(0, 0, "total_ui", 1, true));
    reef::Element* water = g_object_topmenu_gauge(bar, g_object_topmenu::kWater, kMiddleGaugeX, 26);
    water->AppendUI(host.MakeImage(kIconLeftOfGauge, 0, "icons", 1, true))->SetEventID(2002);
    water->AppendUI(host.MakeImage(50, 0, "icons", 0, true))->SetEventID(2003);
    reef::Element* progress = g_object_topmenu_gauge(bar, g_object_topmenu::kProgress, kProgressGaugeX, 26);
    progress->AppendUI(host.MakeImage(kIconLeftOfGauge, 0, "icons", 4, true))->SetEventID(10000);
    reef::Element* age = g_object_topmenu_gauge(bar, g_object_topmenu::kAge, kMiddleGaugeX, 25);
    age->AppendUI(host.MakeImage(kIconLeftOfGauge, 0, "icons", 3, true))->SetEventID(2004);

    reef::Element* name =
        hud_text(bar, "Name", kTextX, kUpperLineY, 22, kWhite, FONT_BOLD, ALIGN_HORIZONTAL_LEFT, false);
    name->SetEventID(g_object_topmenu::kName);
    name->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 40, 60, 255);
    name->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    name->SetCustomEvent(IE_TEXT_REFLASH);
    g_object_topmenu_kind_line(bar, 10001, 1046);
    g_object_topmenu_kind_line(bar, 10002, 38);
    g_object_topmenu_kind_line(bar, 10003, 39);
    g_object_topmenu_kind_line(bar, 10004, 40);
    g_object_topmenu_kind_line(bar, 10005, 59);
    hud_text(progress, host.GetString(1007), 96, 0, 15, kWhite, FONT_BOLD, ALIGN_HORIZONTAL_RIGHT)
        ->SetEventID(g_object_topmenu::kProducing);
    // A sea animal's class and grade show once the game sets them.
    hud_text(bar, "CLASS", kTextX, kLowerLineY, 17, kWhite, FONT_NORMAL, ALIGN_HORIZONTAL_LEFT, false)
        ->SetEventID(g_object_topmenu::kClass);
    hud_text(bar, "(GRADE)", kTextX + 105, kLowerLineY, 17, kWhite, FONT_NORMAL, ALIGN_HORIZONTAL_LEFT, false)
        ->SetEventID(g_object_topmenu::kGrade);

    // Info and Store share the left end; where two right-end buttons show together, the later one lies on
    // top.
    g_object_topmenu_button(bar, g_object_topmenu::kInfo, kLeftButtonX, 23, 19);
    g_object_topmenu_button(bar, g_object_topmenu::kStore, kLeftButtonX, 23, 43);
    g_object_topmenu_button(bar, g_object_topmenu::kSpeedUpNow, kRightButtonX, 143, 46, 10);
    g_object_topmenu_button(bar, g_object_topmenu::kSpeedUp, kRightButtonX, 23, 46, 11);
    g_object_topmenu_button(bar, g_object_topmenu::kProduce, kRightButtonX, 23, 51);
    g_object_topmenu_button(bar, g_object_topmenu::kMachine, kRightButtonX, 23, 66);
    for (int i = 0; i < g_object_topmenu::kConditions; ++i)
        bar->AppendUI(host.MakeImage(kConditionX + kConditionStep * i, 0, "icons", 37 + i, true))
            ->SetEventID(g_object_topmenu::kFirstCondition + i);
    bar->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_object_topmenu_setup(int kind, bool shown) {
    constexpr int tag = TAG_OBJECT_TOPMENU;
    if (kind == ENTITY_SEANIMAL)
        Host().ShowUI(tag, {9001, 1000}, shown);
    else
        Host().ShowUI(tag, {9000, 1004}, shown);

    switch (kind) {
    case ENTITY_SEANIMAL:
        Host().ShowUI(tag, {2010, 2004, 2100, 2101, 2102, 2103, 2104, 10007, 10008}, shown);
        break;
    case ENTITY_COINFISH: Host().ShowUI(tag, {1001, 1011, 10000, 10001, 2000, 2002, 2003}, shown); break;
    case ENTITY_PET: Host().ShowUI(tag, {10005, 2002}, shown); break;
    case ENTITY_FLOOR_DECO: Host().ShowUI(tag, {10002, 2002, 2003}, shown); break;
    case ENTITY_FLOOR_PRODUCER: Host().ShowUI(tag, {10003, 2000, 1001, 1002, 2002, 2003}, shown); break;
    case ENTITY_FLOOR_MACHINE: Host().ShowUI(tag, {10004, 1003, 2002, 2003}, shown); break;
    default: break;
    }
}

void g_object_topmenu_push(Value value) {
    reef::UIHost& host = Host();
    host.StartActionPair(TAG_OBJECT_TOPMENU, 5000, 5001);
    host.ShowUI(TAG_OBJECT_TOPMENU, {10006}, false);
    for (int kind : {ENTITY_SEANIMAL, ENTITY_COINFISH, ENTITY_PET, ENTITY_FLOOR_DECO, ENTITY_FLOOR_PRODUCER,
                     ENTITY_FLOOR_MACHINE})
        g_object_topmenu_setup(kind, false);
    // No value is a kind outside the six: the bar with Store and the full close area.
    g_object_topmenu_setup(value.value_or(0), true);
}

void g_object_topmenu_pop() {}

// The command buttons but Info are the game's.
void g_object_topmenu_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP) {
        if (evt.GetEventID() == g_object_topmenu::kInfo)
            host.SearchUI(TAG_OBJECT_TOPMENU, 5001)->SetCustomEvent(IE_ACTION_START);
        else if (evt.GetEventID() == 9000 || evt.GetEventID() == 9001)
            host.ChangeUIState(GS_VIEW_BASE, true);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.ChangeUIState(GS_VIEW_BASE, true);
    }
}
