#pragma once
// How the menu bar and the tool bar treat the keyboard and the pointer.

#include <QString>

class QAction;
class QMenuBar;

// A bare Alt tap leaves the keys where they are. Qt's own Alt navigation
// would move them to the menu bar without marking any title, and the next
// digit would vanish there; an Alt that was part of a window-manager gesture
// (Alt+drag, Alt+Tab) would do the same. Alt with a menu's letter still
// opens that menu.
void IgnoreBareAlt(QMenuBar& menuBar);

// A tool button's tip: the command's name without its access key and dots,
// and its shortcut, as in "開く (Ctrl+O)".
QString ToolTipFor(const QAction& action);
