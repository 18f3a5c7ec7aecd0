#include "ui/panels.h"

void g_help_start() {}

void g_help_push(Value) {}

void g_help_pop() {}

void g_help_event(const UIEvent&) {}
