#include "ui/panels.h"

void g_detail_seanimal_start() {}

void g_detail_seanimal_push(Value) {}

void g_detail_seanimal_pop() {}

void g_detail_seanimal_event(const UIEvent&) {}
