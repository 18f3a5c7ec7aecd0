#include "ui/panels.h"

void g_levelup_start() {}

void g_levelup_push(Value) {}

void g_levelup_pop() {}

void g_levelup_event(const UIEvent&) {}
