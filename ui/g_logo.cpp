#include "ui/panels.h"

void g_logo_start() {}

void g_logo_push(Value) {}

void g_logo_pop() {}

void g_logo_event(const UIEvent&) {}
