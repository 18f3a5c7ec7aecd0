/*
 * Builds no elements, ignores the pushed value and reacts to no event.
 */
#include "ui/panels.h"

void g_feed_info_start() {}

void g_feed_info_push(Value) {}

void g_feed_info_pop() {}

void g_feed_info_event(const UIEvent&) {}
