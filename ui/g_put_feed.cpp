#include "ui/panels.h"

void g_put_feed_start() {}

void g_put_feed_push(Value) {}

void g_put_feed_pop() {}

void g_put_feed_event(const UIEvent&) {}
