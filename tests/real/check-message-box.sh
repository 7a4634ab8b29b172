#!/usr/bin/env bash
# Message boxes of a real window under Xvfb stand in the middle of the
# screen, not of the window: the error box for a file that cannot be opened,
# shown while the window stands at the top left, and the question on
# closing a modified document after the window moved to the bottom right.
# A box that a dialog asks stands on the dialog instead: Find's "not found",
# with the Find dialog moved near the screen's top left.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb
read -r screen_width screen_height < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

# centred TITLE: the box titled TITLE stands in the middle of the screen.
centred() {
  local box X Y WIDTH HEIGHT SCREEN WINDOW
  box=$(wait_for_window "$1")
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$box")"
  local dx=$((X * 2 + WIDTH - screen_width)) dy=$((Y * 2 + HEIGHT - screen_height))
  if ((dx > 2 || dx < -2 || dy > 2 || dy < -2)); then
    echo "the box '$1' stands at $X,$Y ${WIDTH}x$HEIGHT, not in the middle of the ${screen_width}x$screen_height screen" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$box" 2>/dev/null || true
}

build/kelvane "$work/missing.bin" &
APP_PIDS+=($!)
centred "エラー"
xdotool key Return
window=$(wait_for_window "Kelvane")

xdotool windowmove "$window" $((screen_width - 700)) $((screen_height - 620))
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool type "1" # a byte appended: the document is modified

xdotool key ctrl+f
find=$(wait_for_window "検索")
xdotool windowmove "$find" 40 30
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$find")"
find_middle_x=$((X * 2 + WIDTH)) find_middle_y=$((Y * 2 + HEIGHT))
xdotool windowfocus --sync "$find" 2>/dev/null || true
xdotool type "77 77"
xdotool key Return
box=$(wait_for_window "情報")
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$box")"
dx=$((X * 2 + WIDTH - find_middle_x)) dy=$((Y * 2 + HEIGHT - find_middle_y))
if ((dx > 2 || dx < -2 || dy > 2 || dy < -2)); then
  echo "Find's box stands at $X,$Y ${WIDTH}x$HEIGHT, not on the middle of its dialog" >&2
  exit 1
fi
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "情報"
xdotool windowfocus --sync "$find" 2>/dev/null || true
xdotool key Escape
wait_gone "検索"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+x
centred "警告"
xdotool key Escape
wait_gone "警告"
echo "the error box and the question stood in the middle of the screen, Find's box on its dialog"
