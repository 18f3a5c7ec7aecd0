#include "ui/panels.h"

void g_floormenu_start() {}

void g_floormenu_push(Value) {}

void g_floormenu_pop() {}

void g_floormenu_event(const UIEvent&) {}
