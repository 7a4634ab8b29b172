#!/usr/bin/env bash
# A real window under Xvfb: open a file, type digits and arrows as a person
# would, save with Ctrl+S and compare the bytes on disk; then Alt+X on a
# modified document brings up the question box, answered from the keyboard.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
printf '\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99' > "$work/sample.bin"
start_xvfb

build/kelvane "$work/sample.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "sample.bin - Kelvane")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
import -window "$window" "$work/before.png"

# A5 over byte 0, Right to the low nibble of byte 1, 7 there, then append
# "EE" after Ctrl+End and Right.
xdotool type --delay 30 "a5"
xdotool key --delay 30 Right 7
xdotool key --delay 30 ctrl+End Right
xdotool type --delay 30 "EE"
sleep 0.3
import -window "$window" "${SCREENSHOT_DIR:-$work}/editing.png"
# The patched bytes are on screen before anything is saved.
changed=$(compare -metric AE "$work/before.png" "${SCREENSHOT_DIR:-$work}/editing.png" /dev/null 2>&1 || true)
if [[ "${changed%% *}" == 0 ]]; then
  echo "typing changed nothing on screen" >&2
  exit 1
fi
xdotool key --delay 30 ctrl+s

expected=$(printf '\xa5\x17\x22\x33\x44\x55\x66\x77\x88\x99\xee' | od -An -tx1)
for _ in $(seq 1 100); do
  actual=$(od -An -tx1 "$work/sample.bin")
  [[ "$actual" == "$expected" ]] && break
  sleep 0.05
done
if [[ "$actual" != "$expected" ]]; then
  echo "saved bytes differ: expected $expected, got $actual" >&2
  exit 1
fi
echo "typed and saved: $actual"

# Modify again, then Alt+X: the box asks; Escape cancels and the window stays.
xdotool key --delay 30 Home 0
xdotool key alt+x
box=$(wait_for_window "警告")
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Escape
wait_gone "警告"
sleep 0.3
kill -0 "${APP_PIDS[0]}" || { echo "the window closed on Cancel" >&2; exit 1; }

# Alt+X again, answered No with the button's access key: the program ends
# without saving. With no window manager here, focus goes back by hand.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+x
box=$(wait_for_window "警告")
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key alt+n
for _ in $(seq 1 100); do
  kill -0 "${APP_PIDS[0]}" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "${APP_PIDS[0]}" 2>/dev/null; then
  echo "the program did not end after No" >&2
  exit 1
fi
actual=$(od -An -tx1 "$work/sample.bin")
[[ "$actual" == "$expected" ]] || { echo "No must not save" >&2; exit 1; }
echo "Alt+X asked, Cancel kept the window, No ended it unsaved"
