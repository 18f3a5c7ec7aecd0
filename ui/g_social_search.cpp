#include "ui/panels.h"

void g_social_search_start() {}

void g_social_search_push(Value) {}

void g_social_search_pop() {}

void g_social_search_event(const UIEvent&) {}
