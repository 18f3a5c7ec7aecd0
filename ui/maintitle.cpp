#include "ui/panels.h"

void maintitle_start() {}

void maintitle_push(Value) {}

void maintitle_pop() {}

void maintitle_event(const UIEvent&) {}
