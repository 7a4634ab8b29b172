#!/usr/bin/env bash
# The data inspector in a real window under Xvfb, from the keyboard:
#  - Ctrl+I opens the inspector beside the main window, which keeps the keys:
#    arrows typed next still move the cursor.
#  - In the inspector, the 32-bit signed cell is edited to -2 (F2, -2,
#    Enter); Ctrl+S there saves, and the bytes on disk are read back.
#  - A screenshot of the window with the inspector beside it goes to
#    SCREENSHOT_DIR, if set.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
shots=${SCREENSHOT_DIR:-$work}
printf '\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff' > "$work/inspect.bin"
start_xvfb

keys() { xdotool key --delay 80 "$@"; }
saved() { # saved FILE EXPECTED: waits for the bytes on disk to be EXPECTED (od -tx1 form)
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -v "$1" | tr -s ' \n' ' ')
    [[ "$actual" == "$2" ]] && return 0
    sleep 0.05
  done
  echo "saved bytes differ: expected $2, got $actual" >&2
  return 1
}

build/kelvane "$work/inspect.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "inspect.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1

keys ctrl+i
inspector=$(wait_for_window "データインスペクタ" 30)
sleep 0.5
read -r mainX mainWidth < <(xdotool getwindowgeometry "$window" |
  sed -n 's/.*Position: \([0-9]*\),[0-9]* .*/\1/p;s/.*Geometry: \([0-9]*\)x.*/\1/p' | paste -sd' ')
inspectorX=$(xdotool getwindowgeometry "$inspector" | sed -n 's/.*Position: \([0-9]*\),.*/\1/p')
((inspectorX >= mainX + mainWidth - 2)) || { echo "the inspector is not beside the window" >&2; exit 1; }
echo "Ctrl+I opened the inspector beside the main window"

# The main window still has the keys: two bytes on, the cursor is on 22.
keys Right Right Right Right
sleep 0.3

# Into the inspector: the first cell (Ctrl+Home), down to the 32-bit signed
# row (the sixth), right to the little-endian column, F2, -2, Enter.
xdotool windowfocus --sync "$inspector" 2>/dev/null || true
sleep 0.3
keys ctrl+Home Down Down Down Down Down Right Return
sleep 0.3
xdotool type --delay 60 -- "-2"
keys Return
sleep 0.3
import -window root "$shots/inspector.png"
keys ctrl+s
saved "$work/inspect.bin" " 00 11 fe ff ff ff 66 77 88 99 aa bb cc dd ee ff "
echo "the 32-bit signed cell took -2 at byte 2; Ctrl+S saved it"
