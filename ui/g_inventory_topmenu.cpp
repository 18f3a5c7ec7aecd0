// The inventory top menu: a bar that slides down from the top edge over the inventory and shows the facts
// that fit the selected good's kind, one group of cells per kind. A touch in the middle of the screen
// closes it.
#include "ui/g_inventory_topmenu.h"
#include "ui/panels.h"

#include <string>
#include <utility>

void g_inventory_topmenu_setup(int kind, bool ison);

using g_inventory_topmenu::kBackgroundGroup;
using g_inventory_topmenu::kCoinFishGroup;
using g_inventory_topmenu::kDays;
using g_inventory_topmenu::kDecorationGroup;
using g_inventory_topmenu::kDescription;
using g_inventory_topmenu::kDescriptionGroup;
using g_inventory_topmenu::kFigures;
using g_inventory_topmenu::kLifespan;
using g_inventory_topmenu::kMachineGroup;
using g_inventory_topmenu::kProducerGroup;

namespace {

// Cells lie 202 apart along the bar; a group's id sits on its first cell and the later cells hang under it.
constexpr float kCellSpacing = 202;
constexpr float kCellY = -10; // the part of the bar below the screen's top edge

reef::Element* Image(reef::Element* parent, float x, float y, const char* sheet, int frame) {
    return parent->AppendUI(Host().MakeImage(x, y, sheet, frame, true));
}

reef::Element* Cell(reef::Element* parent, float x, float y) {
    return Image(parent, x, y, "popup_info", 137);
}

reef::Element* Text(reef::Element* parent, std::string text, float x, float y, int align) {
    reef::Element* t = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, 18);
    t->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    t->SetCustomEvent(IE_TEXT_POS_ALIGN, align, ALIGN_VERTICAL_CENTER);
    t->SetCustomEvent(IE_TEXT_REFLASH);
    return t;
}

// A text the game writes into: it starts as string 98 (days), right-aligned at the cell's right end.
void DaysText(reef::Element* cell, int id, float y) {
    Text(cell, Host().GetString(98), 85, y, ALIGN_HORIZONTAL_RIGHT)->SetEventID(id);
}

// The right cell of every floor-object group: the water icon and the capacity icon.
void WaterCapacityCell(reef::Element* first, float x) {
    reef::Element* cell = Cell(first, x, 0);
    Image(cell, -70, 0, "icons", 1);
    Image(cell, 10, 0, "icons", 0);
}

reef::Element* Group(reef::Element* bar, int id, float x) {
    reef::Element* first = Cell(bar, x, kCellY);
    first->SetEventID(id);
    return first;
}

void DescriptionGroup(reef::Element* bar) {
    reef::Element* panel = Image(bar, kCellSpacing / 2, kCellY, "popup_info", 135);
    panel->SetEventID(kDescriptionGroup);
    reef::Element* text = panel->AppendUI(Host().MakeText("text", 0, 0));
    text->SetEventID(kDescription);
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, 18);
    text->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    text->SetCustomEvent(IE_TEXT_RENDERSIZE, 590, 50);
    text->SetCustomEvent(IE_TEXT_REFLASH);
}

void CoinfishGroup(reef::Element* bar) {
    reef::Element* lifespan = Group(bar, kCoinFishGroup, -kCellSpacing);
    Image(lifespan, -70, 0, "icons", 3);
    Text(lifespan, Host().GetString(48), -45, 14, ALIGN_HORIZONTAL_LEFT);
    DaysText(lifespan, kLifespan, -14);
    Image(Cell(lifespan, kCellSpacing, 0), -70, 0, "icons", 4);
    WaterCapacityCell(lifespan, 2 * kCellSpacing);
}

void DecorationGroup(reef::Element* bar) {
    reef::Element* right = Group(bar, kDecorationGroup, kCellSpacing);
    Image(right, -70, 0, "icons", 1);
    Image(right, 10, 0, "icons", 0);
}

void ProducerGroup(reef::Element* bar) {
    reef::Element* middle = Group(bar, kProducerGroup, 0);
    Text(middle, Host().GetString(51), -85, 0, ALIGN_HORIZONTAL_LEFT);
    WaterCapacityCell(middle, kCellSpacing);
}

void MachineGroup(reef::Element* bar) {
    reef::Element* middle = Group(bar, kMachineGroup, 0);
    Text(middle, Host().GetString(122), 0, 0, ALIGN_HORIZONTAL_CENTER);
    WaterCapacityCell(middle, kCellSpacing);
}

void BackgroundGroup(reef::Element* bar) {
    reef::Element* capacity = Group(bar, kBackgroundGroup, -kCellSpacing);
    Image(capacity, -70, 0, "icons", 0);
    Text(capacity, "MAX", -45, 0, ALIGN_HORIZONTAL_LEFT);
    Image(Cell(capacity, kCellSpacing, 0), -70, 0, "icons", 1);
    reef::Element* days = Cell(capacity, 2 * kCellSpacing, 0);
    Image(days, -70, 0, "icons", 9);
    DaysText(days, kDays, 0);
}

reef::Element* Find(int id) {
    return Host().SearchUI(Host().GetMyTagID(), id);
}

// The kinds that the bar knows, hidden first on every push.
constexpr int kKinds[] = {ENTITY_COINFISH,      ENTITY_PET,  ENTITY_FLOOR_DECO, ENTITY_FLOOR_PRODUCER,
                          ENTITY_FLOOR_MACHINE, ENTITY_ITEM, ENTITY_BACK_TOP,   ENTITY_BACK_BOTTOM,
                          ENTITY_FOOD,          ENTITY_DRUG};

} // namespace

void g_inventory_topmenu_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();

    reef::Element* close = root->AppendUI(host.MakeDoClick(9000, 0, 0));
    close->AppendUI(host.MakeEventBox(0, 0, 1100, 460));

    // The bar waits 55 above the top edge; the opening slides it 89 down into view, the closing 100 up.
    reef::Element* tag = root->AppendUI(host.MakeTag(0, host.GetScreenHeight() / 2 + 55));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, -89, 1.0, 0));
    open->SetEventID(5000);
    reef::Element* bar = open->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, 100, 1.0, 0));
    bar->SetEventID(5001);

    Image(bar, 0, 0, "total_ui", 16);
    DescriptionGroup(bar);
    CoinfishGroup(bar);
    DecorationGroup(bar);
    ProducerGroup(bar);
    MachineGroup(bar);
    BackgroundGroup(bar);
    bar->AppendUI(host.MakeUserRender(kFigures, 0, 0));
}

// `state` is the entity kind of the selected good.
void g_inventory_topmenu_push(Value state) {
    Find(5000)->SetCustomEvent(IE_ACTION_INIT);
    Find(5001)->SetCustomEvent(IE_ACTION_INIT);
    Find(5000)->SetCustomEvent(IE_ACTION_START);
    for (int kind : kKinds) g_inventory_topmenu_setup(kind, false);
    if (state) g_inventory_topmenu_setup(*state, true);
}

void g_inventory_topmenu_pop() {}

void g_inventory_topmenu_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        Find(5001)->SetCustomEvent(IE_ACTION_START);
        host.PopPanel(host.GetMyTagID());
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.PopPanel(host.GetMyTagID());
    }
}

// Shows or hides the group that belongs to `kind`; a pet, and a kind the bar does not know, have none.
void g_inventory_topmenu_setup(int kind, bool ison) {
    switch (kind) {
    case ENTITY_COINFISH: Find(kCoinFishGroup)->SetVisible(ison); break;
    case ENTITY_FLOOR_DECO: Find(kDecorationGroup)->SetVisible(ison); break;
    case ENTITY_FLOOR_PRODUCER: Find(kProducerGroup)->SetVisible(ison); break;
    case ENTITY_FLOOR_MACHINE: Find(kMachineGroup)->SetVisible(ison); break;
    case ENTITY_FOOD:
    case ENTITY_DRUG:
    case ENTITY_ITEM: Find(kDescriptionGroup)->SetVisible(ison); break;
    case ENTITY_BACK_TOP:
    case ENTITY_BACK_BOTTOM:
        Find(kBackgroundGroup)->SetVisible(ison);
        Find(kDays)->SetVisible(ison);
        break;
    default: break;
    }
}
