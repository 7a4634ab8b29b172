#!/usr/bin/env bash
# Two windows on one file, against the journal of the other:
# 1. A types and is killed while B (opened after A, so never asked) is open;
#    B's first key must not cut A's journal short.
# 2. Both asked to restore; A says Yes and goes on; B's No must not remove
#    the journal A is writing.
# Ends with status 1 when either journal is lost.
set -uo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb
state=$HOME/.local/state/kelvane
failed=0
launch() { "$program" "$1" >/dev/null 2>&1 & APP_PIDS+=($!); disown; }
window_of() { # window_of TITLE PID
  local w
  for _ in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [[ $(xdotool getwindowpid "$w" 2>/dev/null) == "$2" ]] && { echo "$w"; return; }
    done
    sleep 0.1
  done
}
size() { stat -c %s "$1" 2>/dev/null || echo 0; }

printf '\x00\x00\x00\x00\x00\x00' >"$work/f.bin"
launch "$work/f.bin"; a=${APP_PIDS[-1]}
w=$(window_of "f.bin - Kelvane" "$a"); xdotool windowfocus --sync "$w"; sleep 0.3
xdotool type --delay 40 "1234"; sleep 1.5
journal=$(ls "$state"/*.journal); before=$(size "$journal")
launch "$work/f.bin"; b=${APP_PIDS[-1]}
w=$(window_of "f.bin - Kelvane" "$b"); sleep 0.3
kill -9 "$a"; sleep 0.3
xdotool windowfocus --sync "$w"; xdotool type --delay 40 "9"; sleep 1.5
kept=0
for j in "$state"/*; do [[ $(size "$j") -ge $before ]] && kept=1; done
[[ $kept == 1 ]] || { echo "the killed window's journal was cut short by the second window" >&2; failed=1; }
kill -9 "$b"; rm -f "$state"/*

printf '\x00\x00\x00\x00\x00\x00' >"$work/g.bin"
launch "$work/g.bin"; p=${APP_PIDS[-1]}
w=$(window_of "g.bin - Kelvane" "$p"); xdotool windowfocus --sync "$w"; sleep 0.3
xdotool type --delay 40 "55"; sleep 1.5; kill -9 "$p"; sleep 0.3
launch "$work/g.bin"; a=${APP_PIDS[-1]}; box_a=$(window_of "警告" "$a")
launch "$work/g.bin"; b=${APP_PIDS[-1]}; box_b=$(window_of "警告" "$b")
xdotool windowfocus --sync "$box_a"; xdotool key y; sleep 0.8
xdotool windowfocus --sync "$box_b"; xdotool key n; sleep 0.8
[[ -n $(ls -A "$state") ]] || { echo "a No in one window removed the journal the other is writing" >&2; failed=1; }
kill -9 "$a"; kill "$b"
[[ $failed == 0 ]] && echo "two windows on one file: neither cut short nor removed the journal the other keeps"
exit $failed
