#!/usr/bin/env bash
# The journal of unsaved edits against what can go wrong around it, in a
# real window under Xvfb:
# - a symbolic link put at the journal's name after a save: the file it
#   leads to keeps its bytes, and the window says the journal is off;
# - the file touched after a kill: the edits are still offered back;
# - a second window on the same file: the journal's warning takes none of
#   the eight digits typed across it;
# - SIGTERM while the restore question is open: the program ends and the
#   question comes again next time;
# - a journal with a gigabyte of zeros after its records: offered and
#   restored like any other;
# - no display: one line on standard error and status 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb
state=$HOME/.local/state/kelvane

start() { # start FILE CAPTION: the program on FILE; its window id in $window
  "$program" "$1" >/dev/null 2>&1 &
  APP_PIDS+=($!)
  disown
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

holds() { # holds FILE HEX: waits for FILE to hold HEX
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 "$1" | tr -d ' \n')
    [[ $actual == "$2" ]] && return 0
    sleep 0.05
  done
  echo "$1 holds $actual, not $2" >&2
  return 1
}

answer_restore() { # answer_restore KEY: waits for the restore question and answers it
  local box
  box=$(wait_for_window "警告")
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key "$1"
  wait_gone "警告"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# A link planted at the journal's name.
printf '\x00\x11\x22\x33' >"$work/f.bin"
start "$work/f.bin" "f.bin - Kelvane"
xdotool type --delay 40 "5"
sleep 1.5
journal=$(ls "$state"/*.journal)
xdotool key --delay 40 ctrl+z ctrl+s
sleep 0.5
[[ ! -e $journal ]] || { echo "the journal outlived the save" >&2; exit 1; }
ln -s "$work/f.bin" "$journal"
xdotool type --delay 40 "77"
sleep 1.5
holds "$work/f.bin" 00112233
[[ -L $journal ]] || { echo "the link at the journal's name was replaced" >&2; exit 1; }
import -window root "${SCREENSHOT_DIR:-$work}/journal-link.png"
kill -9 "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}"
holds "$work/f.bin" 00112233
rm -f "$state"/*
echo "a link at the journal's name: the file it leads to kept its bytes"

# Touched after a kill.
start "$work/f.bin" "f.bin - Kelvane"
xdotool type --delay 40 "abcd"
sleep 2
kill -9 "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}"
touch "$work/f.bin"
start "$work/f.bin" "f.bin - Kelvane"
answer_restore Return
xdotool key ctrl+s
holds "$work/f.bin" abcd2233
kill "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}"
echo "touched after a kill: the edits were offered back and saved"

# Keys typed across the warning of a second window.
printf '\x00\x00\x00\x00\x00\x00' >"$work/two.bin"
start "$work/two.bin" "two.bin - Kelvane"
first=${APP_PIDS[-1]}
xdotool type --delay 40 "9"
sleep 1.5 # the first window holds the journal now
before=$(xdotool search --onlyvisible --name "^two.bin - Kelvane\$" 2>/dev/null || true)
"$program" "$work/two.bin" >/dev/null 2>&1 &
APP_PIDS+=($!)
disown
window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name "^two.bin - Kelvane\$" 2>/dev/null | grep -vxF "$before" | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the second window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool type --delay 20 "12345678"
sleep 0.5
[[ -z $(xdotool search --onlyvisible --name "^警告\$" 2>/dev/null) ]] || { echo "a box came up over the keys" >&2; exit 1; }
import -window root "${SCREENSHOT_DIR:-$work}/journal-notice.png"
xdotool key ctrl+s
holds "$work/two.bin" 123456780000
kill "${APP_PIDS[-1]}" "$first"
ended "${APP_PIDS[-1]}"
ended "$first" || kill -9 "$first"
rm -f "$state"/*
echo "a second window's warning took none of the eight digits typed across it"

# SIGTERM while the restore question is open.
printf '\x00\x11\x22\x33' >"$work/q.bin"
start "$work/q.bin" "q.bin - Kelvane"
xdotool type --delay 40 "44"
sleep 2
kill -9 "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}"
"$program" "$work/q.bin" >/dev/null 2>&1 &
APP_PIDS+=($!)
disown
wait_for_window "警告" 30 >/dev/null
kill -TERM "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}" || { echo "SIGTERM during the question did not end the program" >&2; exit 1; }
[[ -n $(ls -A "$state") ]] || { echo "the journal went with an unanswered question" >&2; exit 1; }
echo "SIGTERM during the restore question ended the program and kept the journal"

# A gigabyte of zeros after the journal's records.
truncate -s +1G "$state"/*.journal
start "$work/q.bin" "q.bin - Kelvane"
answer_restore Return
xdotool key ctrl+s
holds "$work/q.bin" 44112233
kill "${APP_PIDS[-1]}"
ended "${APP_PIDS[-1]}"
rm -f "$state"/*
echo "a journal with a gigabyte of zeros after it was offered and restored"

# No display at all, or one that does not answer.
for display in "" ":4097"; do
  status=0
  output=$(env DISPLAY="$display" QT_QPA_PLATFORM= WAYLAND_DISPLAY= "$program" "$work/q.bin" 2>&1 >/dev/null) || status=$?
  [[ $status -eq 1 ]] || { echo "without a display the program ended with $status" >&2; exit 1; }
  shown=${display:-(未設定)}
  [[ $output == "kelvane: ディスプレイ $shown に接続できません。" ]] ||
    { echo "without a display the program said: $output" >&2; exit 1; }
done
echo "without a display: one line on standard error and status 1"
