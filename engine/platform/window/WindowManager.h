#pragma once

// Whether a window manager runs on the game window's display (one that frames windows and tells
// their frame's size). False without a window or on a bare X server.
bool WindowManagerRunning();

// Whether no window of the display has the input focus (it is on the root, follows the pointer,
// or is nowhere): nobody has handed it out since the last focused window went away. False
// without a window.
bool FocusIsNowhere();

// The game window's X window id, which the boxes belong to (MessageBox.h); 0 without a window.
unsigned long GameWindowId();
