#!/usr/bin/env bash
# ファイル > 最近使ったファイル in a real window under Xvfb: files opened by
# other windows of the user are listed, most recent first, and opened from
# the keyboard (Alt+F, R, the entry's number); an entry whose file was
# removed shows the open-failure box and leaves the list.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
printf 'first' > "$work/first.bin"
printf 'second' > "$work/second.bin"
start_xvfb

# Two windows open a file each, one after the other, and end.
for name in first second; do
  "$program" "$work/$name.bin" &
  pid=$!
  APP_PIDS+=("$pid")
  wait_for_window "$name.bin - Kelvane" >/dev/null
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

# A new, empty window: entry 2 is first.bin, and opens here.
"$program" &
APP_PIDS+=($!)
window=$(wait_for_window "Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key --delay 100 alt+f r
sleep 0.5
import -window root "${SCREENSHOT_DIR:-$work}/recent-menu.png"
xdotool key 2
wait_for_window "first.bin - Kelvane" >/dev/null || fail "entry 2 did not open first.bin here"
echo "the recent files were listed and entry 2 opened first.bin in the empty window"

# second.bin is removed; choosing it from another empty window shows the box.
rm "$work/second.bin"
"$program" &
APP_PIDS+=($!)
window=$(wait_for_window "Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key --delay 100 alt+f r 2
box=$(wait_for_window "エラー") || fail "no box for a removed file"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "エラー" || fail "the box stayed"
config="$XDG_CONFIG_HOME/kelvane/kelvane.conf"
for _ in $(seq 1 40); do
  grep -q 'second.bin' "$config" || break
  sleep 0.05
done
grep -q 'first.bin' "$config" || fail "first.bin left the list: $(cat "$config")"
! grep -q 'second.bin' "$config" || fail "the removed file stayed in the list: $(cat "$config")"
echo "a removed file showed the box and left the list"
