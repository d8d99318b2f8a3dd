#pragma once

// The box program's whole run: `duskvane-message-box CAPTION MESSAGE` shows one error box and
// ends when it is closed (0), or when it could not show one (1); other arguments end it at once
// (2). The game starts it for each box (see MessageBox.h for why a process of its own), as
// MessageBoxProgramName beside it, or as its own program started under that name where that one
// cannot be started (StartedAsMessageBoxProgram).
int RunMessageBoxProgram(int argc, char** argv);
