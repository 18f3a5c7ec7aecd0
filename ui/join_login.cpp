#include "ui/panels.h"

void join_login_start() {}

void join_login_push(Value) {}

void join_login_pop() {}

void join_login_event(const UIEvent&) {}
