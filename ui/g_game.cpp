#include "ui/panels.h"

void g_game_start() {}

void g_game_push(Value) {}

void g_game_pop() {}

void g_game_event(const UIEvent&) {}
