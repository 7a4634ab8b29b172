#!/usr/bin/env bash
# A file changed under a real window under Xvfb: the window's own save asks
# nothing; another program's new file brings up 確認, and Enter (Yes) loads
# it; with unsaved edits the same question has No as its default, Enter
# keeps the edits, and Ctrl+S then still asks before overwriting.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
file="$work/watched.bin"
printf '\x00\x11\x22\x33' > "$file"
bytes() { od -An -tx1 "$file" | tr -d ' \n'; }
# wait_bytes HEX: until the file holds exactly those bytes.
wait_bytes() {
  for _ in $(seq 1 100); do
    [[ "$(bytes)" == "$1" ]] && return 0
    sleep 0.05
  done
  return 1
}
start_xvfb

build/kelvane "$file" &
APP_PIDS+=($!)
window=$(wait_for_window "watched.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3

# The window's own save.
xdotool type --delay 30 "5"
xdotool key ctrl+s
wait_bytes 50112233 || fail "the save did not reach the file: $(bytes)"
sleep 1
! wait_for_window "確認" 1 >/dev/null 2>&1 || fail "the window's own save was asked about"
echo "the window's own save asked nothing"

# Another program saves a new file in its place: asked at once, Enter is Yes.
printf '\xaa\xbb\xcc' > "$file.new"
mv "$file.new" "$file"
box=$(wait_for_window "確認") || fail "no question for a file changed by another program"
import -window "$box" "${SCREENSHOT_DIR:-$work}/changed-file.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "確認" || fail "the question stayed"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
# Reloaded, the cursor kept on the low nibble of byte 0: a digit typed now
# lands on the new bytes.
xdotool type --delay 30 "1"
xdotool key ctrl+s
wait_bytes a1bbcc || fail "Yes did not load the new bytes: the file holds $(bytes)"
echo "Yes loaded the new bytes"

# Unsaved edits, and another change: Enter is No and keeps them.
xdotool type --delay 30 "e"
printf '\x01\x02' > "$file.new"
mv "$file.new" "$file"
box=$(wait_for_window "確認") || fail "no question for the second change"
import -window "$box" "${SCREENSHOT_DIR:-$work}/changed-file-modified.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "確認" || fail "the question stayed"
[[ "$(bytes)" == 0102 ]] || fail "No changed the file: $(bytes)"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+s
box=$(wait_for_window "警告") || fail "the save after No did not ask before overwriting"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Escape
wait_gone "警告" || fail "the overwrite question stayed"
[[ "$(bytes)" == 0102 ]] || fail "the file was overwritten after Escape: $(bytes)"
echo "with edits, Enter kept them and the next save asked before overwriting"
