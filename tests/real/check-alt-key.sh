#!/usr/bin/env bash
# A bare Alt tap in a real window under Xvfb leaves the keys with the hex
# pane: digits typed next still edit, Down moves the cursor and opens no
# menu. Chords with Alt or Super type nothing. Alt+F and Alt+H still open
# their menus.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
head -c 32 /dev/zero > "$work/zeros.bin"
start_xvfb

build/kelvane "$work/zeros.bin" &
app=$!
APP_PIDS+=("$app")
window=$(wait_for_window "zeros.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
shown() { xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null | wc -l || true; }
windows=$(shown)

# Alt, 1, Alt, Down, 2, then save: byte 0 gets 1 in its high nibble, and the
# 2 lands in the low nibble of byte 16, so Down moved the cursor a line.
xdotool key --delay 50 alt 1 alt Down
sleep 0.3
if (($(shown) != windows)); then
  echo "a key after a bare Alt opened a menu" >&2
  exit 1
fi
xdotool key --delay 50 2 ctrl+s
expected=$(printf '\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02' | od -An -tx1 | tr -d "\n")
for _ in $(seq 1 100); do
  actual=$(head -c 17 "$work/zeros.bin" | od -An -tx1 | tr -d "\n")
  [[ "$actual" == "$expected" ]] && break
  sleep 0.05
done
if [[ "$actual" != "$expected" ]]; then
  echo "keys after a bare Alt did not edit: expected $expected, got $actual" >&2
  exit 1
fi
echo "after a bare Alt the hex pane kept the keys: $actual"

# Chords with Alt or Super type nothing, then a plain digit does.
xdotool key --delay 50 alt+a alt+1 alt+e super+c super+9 alt+BackSpace 7 ctrl+s
expected=$(printf '\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x70' | od -An -tx1 | tr -d "\n")
for _ in $(seq 1 100); do
  actual=$(head -c 18 "$work/zeros.bin" | od -An -tx1 | tr -d "\n")
  [[ "$actual" == "$expected" ]] && break
  sleep 0.05
done
if [[ "$actual" != "$expected" ]]; then
  echo "Alt or Super chords edited: expected $expected, got $actual" >&2
  exit 1
fi
echo "Alt and Super chords typed nothing: $actual"

for letter in f h; do
  xdotool key "alt+$letter"
  for _ in $(seq 1 100); do
    (($(shown) > windows)) && break
    sleep 0.05
  done
  if (($(shown) <= windows)); then
    echo "Alt+$letter opened no menu" >&2
    exit 1
  fi
  xdotool key Escape
  for _ in $(seq 1 100); do
    (($(shown) == windows)) && break
    sleep 0.05
  done
done
echo "Alt+F and Alt+H open their menus"
