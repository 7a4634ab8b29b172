#!/usr/bin/env bash
# Comparing with another file and bookmarks in a real window under Xvfb,
# each stop checked by typing a digit there and saving: two 1 MiB files,
# 検索 > ファイルと比較, F6 three times with a digit at each stop; then
# Ctrl+B at two places, a restart, and F2 twice with a digit at each.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

# The reference differs from the document in runs at 0x1000 (3 bytes),
# 0x80000 (1 byte) and 0xFFFF0 (2 bytes).
doc=$work/doc.bin
ref=$work/ref.bin
python3 - "$doc" "$ref" <<'PY'
import sys
d = bytearray((i * 7 + 1) & 0xFF for i in range(1 << 20))
r = bytearray(d)
for at, n in ((0x1000, 3), (0x80000, 1), (0xFFFF0, 2)):
    for i in range(at, at + n):
        r[i] ^= 0xFF
open(sys.argv[1], "wb").write(d)
open(sys.argv[2], "wb").write(r)
PY

start_app() {
  build/kelvane "$doc" >/dev/null 2>&1 &
  APP_PIDS+=($!)
  window=$(wait_for_window "doc.bin - Kelvane")
  back
}
windows() { xdotool search --onlyvisible --pid "${APP_PIDS[-1]}" --name '.' 2>/dev/null | wc -l || true; }

# stop WHAT OFFSET DIGIT HEX: types DIGIT at the cursor, saves, and checks
# that the byte at OFFSET became HEX.
stop() {
  xdotool key "$3"
  xdotool key ctrl+s
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -j "$2" -N1 "$doc" | tr -d ' ')
    [[ $actual == "$4" ]] && break
    sleep 0.05
  done
  [[ $actual == "$4" ]] || { echo "$1: byte $2 is $actual, not $4" >&2; exit 1; }
  echo "$1: the cursor stood on byte $2"
}
hex() { printf '%02x' $(($1)); }
# the digit typed over a byte's high nibble
typed() { printf '%x%x' "$2" $((($1) & 0xF)); }

start_app
before=$(windows)
xdotool key --delay 150 alt+s m
for _ in $(seq 1 200); do
  (($(windows) > before)) && break
  sleep 0.05
done
sleep 0.3
xdotool type --delay 20 "$ref"
xdotool key Return
sleep 0.5
back
import -window root "${SCREENSHOT_DIR:-$work}/compare-start.png"

# The first byte of each run, where F6 stops; a digit there changes only the
# high nibble, so the next run is still where it was.
for at in 0x1000 0x80000 0xFFFF0; do
  xdotool key F6
  sleep 0.2
  stop "F6" $((at)) 5 "$(typed "$(od -An -tu1 -j $((at)) -N1 "$doc")" 5)"
done
import -window root "${SCREENSHOT_DIR:-$work}/compare-last.png"
xdotool key F6
box=$(wait_for_window "情報")
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "情報"
back
echo "F6 past the last run: the information box"

# Bookmarks: Ctrl+B at 0x20 and 0x400 (Go to moves the cursor there), a
# restart, then F2 twice from the start.
goto() {
  xdotool key ctrl+g
  sleep 0.5
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 0.3
  back
}
goto "#32"
xdotool key ctrl+b
goto "#1024"
xdotool key ctrl+b
sleep 0.3
import -window root "${SCREENSHOT_DIR:-$work}/bookmarks.png"
xdotool key ctrl+q
for _ in $(seq 1 100); do
  ours "${APP_PIDS[-1]}" || break
  sleep 0.05
done
start_app
xdotool key F2
stop "F2 after a restart" 32 9 "$(typed "$(od -An -tu1 -j 32 -N1 "$doc")" 9)"
xdotool key F2
stop "F2 again" 1024 9 "$(typed "$(od -An -tu1 -j 1024 -N1 "$doc")" 9)"
