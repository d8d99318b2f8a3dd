#pragma once

// SIGTERM and SIGINT ask the game to close like its window's close button: the handler only
// notes the request, and the frame loop turns it into the window's close flag, so the program
// shuts down through its normal path.
void InstallCloseSignalHandlers();

// Whether a close signal arrived since the last call; clears the note.
bool TakeCloseSignal();

// Whether a close signal arrived at any time since the handlers were installed (taking it does
// not clear this): once the user asked the game to end, it shows no more message boxes.
bool CloseSignalArrived();

// Back to the state before InstallCloseSignalHandlers: the signals' default actions, nothing
// noted. For tests, which share one process.
void ResetCloseSignals();
