#include "ui/panels.h"

void g_popup_notice_state_start() {}

void g_popup_notice_state_push(Value) {}

void g_popup_notice_state_pop() {}

void g_popup_notice_state_event(const UIEvent&) {}
