#pragma once

// Whether a window manager runs on the game window's display (one that frames windows and tells
// their frame's size). False without a window or on a bare X server.
bool WindowManagerRunning();
