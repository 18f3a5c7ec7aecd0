// The command strip of a floor object, in one of its two modes.
#pragma once

/// Shows (`on` true) or hides the captions of mode `mode`: the tab caption and the use-button labels of
/// VIEW_PRODUCE_COMMAND_INFO or of VIEW_MACHINE_COMMAND_INFO. Any other mode changes nothing.
void g_command_setup(int mode, bool on);
