#include "ui/panels.h"

void g_collection_start() {}

void g_collection_push(Value) {}

void g_collection_pop() {}

void g_collection_event(const UIEvent&) {}
