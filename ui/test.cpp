#include "ui/panels.h"

void test_start() {}

void test_push(Value) {}

void test_pop() {}

void test_event(const UIEvent&) {}
