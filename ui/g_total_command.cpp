#include "ui/panels.h"

void g_total_command_start() {}

void g_total_command_push(Value) {}

void g_total_command_pop() {}

void g_total_command_event(const UIEvent&) {}
