#include "ui/panels.h"

void g_tutorial_start() {}

void g_tutorial_push(Value) {}

void g_tutorial_pop() {}

void g_tutorial_event(const UIEvent&) {}
