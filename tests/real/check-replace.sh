#!/usr/bin/env bash
# Replace and Replace All in a real window under Xvfb, each stop checked by
# saving and reading the file: Ctrl+H with a wildcard pattern, 置換 twice
# (the first finds, the second replaces and selects the next), すべて置換
# with its count box, then Ctrl+Z twice back to the original bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

# 64 bytes of 11, "DE AD nn EF" at 8, 24 and 40.
file=$work/replace.bin
python3 - "$file" <<'PY'
import sys
b = bytearray(b"\x11" * 64)
for at in (8, 24, 40):
    b[at:at + 4] = bytes([0xDE, 0xAD, at, 0xEF])
open(sys.argv[1], "wb").write(b)
PY
original=$(od -An -tx1 -v "$file" | tr -d ' \n')

build/kelvane "$file" >/dev/null 2>&1 &
APP_PIDS+=($!)
window=$(wait_for_window "replace.bin - Kelvane")
back

# saved WHAT HEX: saves and checks that the file's bytes are HEX.
saved() {
  xdotool key ctrl+s
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -v "$file" | tr -d ' \n')
    [[ $actual == "$2" ]] && break
    sleep 0.05
  done
  [[ $actual == "$2" ]] || { echo "$1: the file holds $actual, not $2" >&2; exit 1; }
  echo "$1: saved as expected"
}

dialog() { # opens the Replace dialog and waits for it
  xdotool key ctrl+h
  for _ in $(seq 1 100); do
    [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "置換" ]] && break
    sleep 0.05
  done
  sleep 0.3
}

hex() { python3 -c 'import sys; print(sys.argv[1].replace(" ", ""))' "$1"; }
one=$(hex "$(printf '11%.0s' {1..8}) 0102 $(printf '11%.0s' {1..12}) dead18ef $(printf '11%.0s' {1..12}) dead28ef $(printf '11%.0s' {1..20})")
all=$(hex "$(printf '11%.0s' {1..8}) 0102 $(printf '11%.0s' {1..12}) 0102 $(printf '11%.0s' {1..12}) 0102 $(printf '11%.0s' {1..20})")

dialog
xdotool type --delay 30 "de ad ?? ef"
xdotool key alt+w
xdotool type --delay 30 "01 02"
xdotool key alt+r # nothing selected: finds the hit at 8
sleep 0.5
xdotool key alt+r # replaces it and selects the next
sleep 0.5
import -window root "${SCREENSHOT_DIR:-$work}/replace.png"
xdotool key Escape
back
saved "置換 twice" "$one"

dialog # both fields keep this run's entries
xdotool key alt+a
box=$(wait_for_window "情報")
import -window root "${SCREENSHOT_DIR:-$work}/replace-all.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "情報"
xdotool key Escape
back
saved "すべて置換" "$all"

xdotool key ctrl+z
saved "Ctrl+Z takes back すべて置換" "$one"
xdotool key ctrl+z
saved "Ctrl+Z again: the original bytes" "$original"
echo "check-replace: all passed"
