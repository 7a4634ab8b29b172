#!/usr/bin/env bash
# The window's fixed width in a real window under Xvfb. Without a window
# manager nothing keeps the size hints: a width forced from outside, wider or
# narrower, snaps back and the window looks exactly as before, also when the
# same width is forced again within a second. Then, under a
# tiling window manager that holds the window at a width of its own, the
# window asks once, is refused, and does not fight (no busy loop); its panes
# stay at the left and the rest is the window's face, not undrawn black.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
yes 'Kelvane!' | head -c 639 > "$work/data.bin" || true
start_xvfb

build/kelvane "$work/data.bin" &
app=$!
APP_PIDS+=("$app")
window=$(wait_for_window "data.bin - Kelvane")
sleep 0.3

size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
read -r fixed height < <(size)
import -window "$window" "$work/before.png"

for forced in $((fixed + 200)) $((fixed - 54)) $((fixed + 200)); do
  xdotool windowsize "$window" "$forced" "$height"
  for _ in $(seq 1 100); do
    read -r width _ < <(size)
    [[ $width == "$fixed" ]] && break
    sleep 0.05
  done
  if [[ $width != "$fixed" ]]; then
    echo "forced to $forced, the window stayed $width wide instead of $fixed" >&2
    exit 1
  fi
  for _ in $(seq 1 30); do # until it is drawn again
    sleep 0.1
    import -window "$window" "$work/after.png"
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" /dev/null 2>&1 || true)
    [[ "${changed%% *}" == 0 ]] && break
  done
  if [[ "${changed%% *}" != 0 ]]; then
    echo "after a forced width of $forced the window looks different ($changed pixels)" >&2
    exit 1
  fi
done
echo "forced widths snapped back to $fixed; the window looks as before"

# The same width forced twice within a second: with no window manager here,
# the second is put back too (it is no window manager holding its width).
forced=$((fixed + 120))
xdotool windowsize "$window" "$forced" "$height"
for _ in $(seq 1 20); do
  read -r width _ < <(size)
  [[ $width == "$fixed" ]] && break
  sleep 0.05
done
xdotool windowsize "$window" "$forced" "$height"
sleep 1.5
read -r width _ < <(size)
if [[ $width != "$fixed" ]]; then
  echo "forced to $forced twice within a second, the window stayed $width wide instead of $fixed" >&2
  exit 1
fi
echo "the same width forced twice within a second snapped back too"

# A tiling window manager that sizes every window to the screen, and a
# window opened under it.
kill "$app"
wait "$app" 2>/dev/null || true
printf '# i3 config file (v4)\nfont pango:monospace 8\n' > "$work/i3.conf"
i3 -c "$work/i3.conf" >"$work/i3.log" 2>&1 &
APP_PIDS+=("$!")
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
build/kelvane "$work/data.bin" &
app=$!
APP_PIDS+=("$app")
window=$(wait_for_window "data.bin - Kelvane")
for _ in $(seq 1 100); do
  read -r width _ < <(size)
  [[ $width != "$fixed" ]] && break
  sleep 0.05
done
if [[ $width == "$fixed" ]]; then
  echo "the tiling window manager did not size the window" >&2
  exit 1
fi
sleep 1

# Held at its width: no fight, so the program is idle (CPU ticks over a second).
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
start=$(ticks)
sleep 1
spent=$(($(ticks) - start))
read -r held _ < <(size)
if ((spent > 20)) || [[ $held != "$width" ]]; then
  echo "the window fights the window manager: width $held (held at $width), $spent ticks in a second" >&2
  exit 1
fi

# Right of the panes and the scroll bar is the window's face, as at the far
# end of the status bar before; undrawn, it would be black.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
face=$(pixel "$work/before.png" $((fixed - 2)) $((height - 4)))
import -window "$window" "${SCREENSHOT_DIR:-$work}/tiled.png"
for x in $((fixed + 10)) $(((fixed + held) / 2)) $((held - 5)); do
  for y in 100 300; do
    shown=$(pixel "${SCREENSHOT_DIR:-$work}/tiled.png" "$x" "$y")
    if [[ $shown != "$face" ]]; then
      echo "at $x,$y the held window shows $shown, not its face $face" >&2
      exit 1
    fi
  done
done
echo "held at $held wide by the window manager: asked once, idle, panes at the left on the window's face"
