#include "ui/panels.h"

void g_optionpopup_start() {}

void g_optionpopup_push(Value) {}

void g_optionpopup_pop() {}

void g_optionpopup_event(const UIEvent&) {}
