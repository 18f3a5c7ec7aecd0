// The game layer: the aquarium's place in the panel stack. It draws nothing and takes no touch, so a view
// with it on top looks and reacts as the view beneath.
#include "ui/panels.h"

void g_game_start() {
    reef::UIHost& host = Host();
    host.GetLastPanel()->AppendUI(host.MakeTag(0, 0));
}

void g_game_push(Value) {}

void g_game_pop() {}

void g_game_event(const UIEvent&) {}
