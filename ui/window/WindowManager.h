#pragma once
// Whether a window manager looks after the program's windows. Without one,
// nothing keeps a window's size hints, and the window keeps them itself.

#include <optional>

// On X, whether a window manager has taken the screen's WM_S selection, as
// every window manager does by convention; a Wayland compositor always
// looks after its windows; offscreen, nothing does.
bool WindowManagerRuns();

// Tests decide instead; nothing restores the real answer.
void SetWindowManagerRuns(std::optional<bool> runs);
