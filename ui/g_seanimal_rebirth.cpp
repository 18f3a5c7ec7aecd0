#include "ui/panels.h"

void g_seanimal_rebirth_start() {}

void g_seanimal_rebirth_push(Value) {}

void g_seanimal_rebirth_pop() {}

void g_seanimal_rebirth_event(const UIEvent&) {}
