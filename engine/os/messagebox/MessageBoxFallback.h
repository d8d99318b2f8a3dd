#pragma once

// SDL's own message box, for a box program that cannot letter a box of its own (its font is
// damaged or missing). SDL draws that box in a process it forks, gives it no focus and says
// nothing of its window. So that it behaves as a lettered box does, a watcher on an X connection
// of its own finds the box's window as it appears (a new window with the caption, which no
// process claims), publishes the message and this program's process on it
// (MessageBoxTextProperty, _NET_WM_PID) and gives it the focus, so that Return and Escape close it
// with or without a window manager; and the forked process ends with this program, so the box
// never outlives the game. Returns once the box is closed: whether it was shown.
bool ShowFallbackBox(const char* caption, const char* message);
