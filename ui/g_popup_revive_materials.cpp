#include "ui/panels.h"

void g_popup_revive_materials_start() {}

void g_popup_revive_materials_push(Value) {}

void g_popup_revive_materials_pop() {}

void g_popup_revive_materials_event(const UIEvent&) {}
