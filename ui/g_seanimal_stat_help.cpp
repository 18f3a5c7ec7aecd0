#include "ui/panels.h"

void g_seanimal_stat_help_start() {}

void g_seanimal_stat_help_push(Value) {}

void g_seanimal_stat_help_pop() {}

void g_seanimal_stat_help_event(const UIEvent&) {}
