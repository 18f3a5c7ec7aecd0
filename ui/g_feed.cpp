/*
 * All four panel handlers are empty, so nothing is built here.
 */
#include "ui/panels.h"

void g_feed_start() {}

void g_feed_push(Value) {}

void g_feed_pop() {}

void g_feed_event(const UIEvent&) {}
