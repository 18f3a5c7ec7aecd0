#include "ui/panels.h"

void g_maillist_start() {}

void g_maillist_push(Value) {}

void g_maillist_pop() {}

void g_maillist_event(const UIEvent&) {}
