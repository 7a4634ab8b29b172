/*
 * Answers whether a window manager looks after the program's windows, from the platform's name
 * and, on X, from whether anyone owns the screen's WM_S selection. An answer set through
 * SetWindowManagerRuns comes before every check.
 */
#include "WindowManager.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {

// Holds only what SetWindowManagerRuns gave it; while it is empty, each call to WindowManagerRuns
// asks the platform again.
std::optional<bool>& Decided() {
  static std::optional<bool> runs;
  return runs;
}

bool SelectionHasOwner(xcb_connection_t* connection, int screen) {
  const QByteArray name = "WM_S" + QByteArray::number(screen);
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
  if (!atom)
    return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  const bool owned = owner && owner->owner != XCB_NONE;
  free(owner);
  free(atom);
  return owned;
}

} // namespace

bool WindowManagerRuns() {
  if (Decided())
    return *Decided();
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland")))
    return true;
  if (platform != QLatin1String("xcb"))
    return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection())
    return false;
  // The screen the window system counts from, as the display name gives it.
  int screen = 0;
  const QByteArray display = qgetenv("DISPLAY");
  const qsizetype dot = display.lastIndexOf('.');
  // In ":0.1" the last dot, at 2, comes after the colon, at 0, so the screen is 1; in ":0" there
  // is no dot and the screen stays 0; a dot in a host name before the colon is never taken.
  if (dot > display.lastIndexOf(':'))
    screen = display.mid(dot + 1).toInt();
  return SelectionHasOwner(x11->connection(), screen);
}

void SetWindowManagerRuns(std::optional<bool> runs) { Decided() = runs; }
