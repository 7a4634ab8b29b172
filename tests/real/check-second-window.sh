#!/usr/bin/env bash
# A real window under Xvfb holding a document: Ctrl+O and a second file
# typed into the Open dialog start a second instance, whose own window shows
# that file, while the first keeps its document.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
cleanup() {
  local id pid
  for id in $(xdotool search --name ' - Kelvane$' 2>/dev/null); do
    pid=$(xdotool getwindowpid "$id" 2>/dev/null) && APP_PIDS+=("$pid")
  done
  stop_all
  rm -rf "$work"
}
trap cleanup EXIT
printf 'first' > "$work/first.bin"
printf 'second' > "$work/second.bin"
start_xvfb

build/kelvane "$work/first.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "first.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
windows() { xdotool search --onlyvisible --pid "${APP_PIDS[0]}" --name '.' 2>/dev/null | wc -l || true; }
before=$(windows)
xdotool key ctrl+o
# Wait for the Open dialog: one more visible window of the same process.
for _ in $(seq 1 200); do
  (($(windows) > before)) && break
  sleep 0.05
done
sleep 0.3 # its file-name field takes the keyboard focus
xdotool type --delay 20 "$work/second.bin"
xdotool key Return

second=$(wait_for_window "second.bin - Kelvane" 20)
pid=$(xdotool getwindowpid "$second")
[[ "$pid" != "${APP_PIDS[0]}" ]] || { echo "the second file opened in the first process" >&2; exit 1; }
APP_PIDS+=("$pid")
wait_for_window "first.bin - Kelvane" >/dev/null
import -window root "${SCREENSHOT_DIR:-$work}/second-window.png"
echo "second instance $pid shows second.bin; the first window still shows first.bin"
