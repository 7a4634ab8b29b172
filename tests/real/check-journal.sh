#!/usr/bin/env bash
# Undo, redo and the journal of unsaved edits in a real window under Xvfb:
# - digits, Ctrl+Z three times, Ctrl+Y and Ctrl+S save the bytes they should;
# - undone and redone back to the saved bytes, Alt+X ends the program without
#   asking and leaves no journal behind;
# - kill -9 two seconds after typing, and SIGTERM, SIGHUP and SIGINT right
#   after it: started again on the file, the program offers the edits back,
#   Enter takes them, and Ctrl+S saves them.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

start() { # start FILE CAPTION: the program on FILE; its window id in $window
  "$program" "$1" >/dev/null 2>&1 &
  APP_PIDS+=($!)
  disown # its end, also by kill -9, is checked here and need not be reported
  window=$(wait_for_window "$2" 30)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
}

ended() { # ended PID: waits up to five seconds for it to end
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

saved() { # saved FILE HEX: waits for FILE to hold HEX (od -An -tx1 form, blanks removed)
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 "$1" | tr -d ' \n')
    [[ $actual == "$2" ]] && return 0
    sleep 0.05
  done
  echo "$1 holds $actual, not $2" >&2
  return 1
}

printf '\x00\x11\x22\x33\x44\x55\x66\x77' >"$work/undo.bin"
start "$work/undo.bin" "undo.bin - Kelvane"
xdotool type --delay 40 "a5b6c7"
xdotool key --delay 40 ctrl+z ctrl+z ctrl+z ctrl+y ctrl+s
saved "$work/undo.bin" a5b6223344556677
echo "typed, undone three times, redone once and saved: a5 b6 22 33 ..."

state=$HOME/.local/state/kelvane
xdotool type --delay 40 "9"
xdotool key --delay 40 ctrl+z ctrl+y
sleep 1.5 # the journal is on the disk
[[ -n $(ls -A "$state") ]] || { echo "no journal while the document was modified" >&2; exit 1; }
xdotool key --delay 40 ctrl+z alt+x
pid=${APP_PIDS[-1]}
ended "$pid" || { echo "back at the saved bytes, Alt+X still asked" >&2; exit 1; }
[[ -z $(ls -A "$state") ]] || { echo "a journal was left after a normal end: $(ls -A "$state")" >&2; exit 1; }
echo "undone, redone and undone back to the saved bytes, Alt+X ended the program without asking or a journal"

for ending in KILL TERM HUP INT; do
  printf '\x00\x11\x22\x33' >"$work/crash.bin"
  start "$work/crash.bin" "crash.bin - Kelvane"
  xdotool type --delay 40 "1234"
  xdotool key Delete
  # A kill leaves what the timer wrote; a signal writes the rest itself.
  [[ $ending == KILL ]] && sleep 2 || sleep 0.1
  pid=${APP_PIDS[-1]}
  kill -"$ending" "$pid"
  ended "$pid" || { echo "SIG$ending did not end the program" >&2; exit 1; }
  start "$work/crash.bin" "crash.bin - Kelvane"
  box=$(wait_for_window "警告")
  import -window root "${SCREENSHOT_DIR:-$work}/offer-after-$ending.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_gone "警告"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key ctrl+s
  saved "$work/crash.bin" 123433
  kill "${APP_PIDS[-1]}"
  ended "${APP_PIDS[-1]}" || true
  echo "after SIG$ending: the edits were offered back, taken with Enter and saved"
  rm -f "$state"/*
done
