#include "ui/panels.h"

void g_popup_request_materials_start() {}

void g_popup_request_materials_push(Value) {}

void g_popup_request_materials_pop() {}

void g_popup_request_materials_event(const UIEvent&) {}
