#include "ui/panels.h"

void g_social_start() {}

void g_social_push(Value) {}

void g_social_pop() {}

void g_social_event(const UIEvent&) {}
