#include "ui/panels.h"

void g_command_start() {}

void g_command_push(Value) {}

void g_command_pop() {}

void g_command_event(const UIEvent&) {}
