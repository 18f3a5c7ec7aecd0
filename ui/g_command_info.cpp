#include "ui/panels.h"

void g_command_info_start() {}

void g_command_info_push(Value) {}

void g_command_info_pop() {}

void g_command_info_event(const UIEvent&) {}
