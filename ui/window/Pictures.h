#pragma once
// The program's own pictures, compiled in from resources/icons.

#include <QIcon>

// The program icon, holding both the 16x16 and the 32x32 drawing.
QIcon ProgramIcon();

// A tool-bar picture: 0 New, 1 Open, 2 Save. Any other index gives a null icon.
QIcon ToolBarPicture(int index);
