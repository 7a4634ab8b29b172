#!/usr/bin/env bash
# Find and Go to in a real window under Xvfb, each stop checked by typing a
# digit there and saving: Ctrl+G, Ctrl+F with a wildcard pattern, F3 and
# Shift+F3 across the hits with a wrap each way, the not-found box, and a
# text search that ignores case.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

# 96 bytes of 11, "DE AD nn EF" at 8, 24, 40, 56 and 72, "Kelvane" at 88.
file=$work/find.bin
python3 - "$file" <<'PY'
import sys
b = bytearray(b"\x11" * 96)
for at in (8, 24, 40, 56, 72):
    b[at:at + 4] = bytes([0xDE, 0xAD, at, 0xEF])
b[88:95] = b"Kelvane"
open(sys.argv[1], "wb").write(b)
PY

build/kelvane "$file" >/dev/null 2>&1 &
APP_PIDS+=($!)
window=$(wait_for_window "find.bin - Kelvane")
back

# stop WHAT OFFSET DIGIT HEX: types DIGIT at the cursor, saves, and checks
# that the byte at OFFSET became HEX.
stop() {
  xdotool key "$3"
  xdotool key ctrl+s
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -j "$2" -N1 "$file" | tr -d ' ')
    [[ $actual == "$4" ]] && break
    sleep 0.05
  done
  [[ $actual == "$4" ]] || { echo "$1: byte $2 is $actual, not $4" >&2; exit 1; }
  echo "$1: the cursor stood on byte $2"
}

dialog() { # dialog KEYS...: opens a dialog with a shortcut and waits for it
  xdotool key "$1"
  for _ in $(seq 1 100); do
    [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) != "find.bin - Kelvane" ]] && break
    sleep 0.05
  done
  sleep 0.3
}

dialog ctrl+g
xdotool type --delay 30 "#4"
xdotool key Return
back
stop "Go to #4" 4 a a1

dialog ctrl+f
xdotool type --delay 30 "de ad ?? ef"
xdotool key Return
back
stop "Find DE AD ?? EF" 8 c ce
xdotool key F3
stop "F3" 24 c ce
xdotool key shift+F3
stop "Shift+F3, wrapping to the end" 72 c ce
xdotool key F3
stop "F3, wrapping to the start" 40 c ce
xdotool key shift+F3
stop "Shift+F3, wrapping to the end again" 56 c ce

xdotool key F3
box=$(wait_for_window "情報")
import -window root "${SCREENSHOT_DIR:-$work}/not-found.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "情報"
back
echo "F3 with no hit left: the not-found box"

dialog ctrl+f
xdotool key ctrl+a
xdotool type --delay 30 "KELVANE"
xdotool key --delay 300 alt+t alt+i # an access key clicks its button a moment later
sleep 0.3
import -window root "${SCREENSHOT_DIR:-$work}/find-text.png"
xdotool key Return
back
stop "Find text, case ignored" 88 6 6b
