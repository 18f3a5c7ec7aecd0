#include "ui/panels.h"

void g_seanimal_ringcmd_start() {}

void g_seanimal_ringcmd_push(Value) {}

void g_seanimal_ringcmd_pop() {}

void g_seanimal_ringcmd_event(const UIEvent&) {}
