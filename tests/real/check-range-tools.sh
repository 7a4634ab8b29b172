#!/usr/bin/env bash
# The tools on a range in a real window under Xvfb: Ctrl+A then Ctrl+Shift+H
# on "abc", コピー read back with xclip; Fill of the selection with FF from
# the 編集 menu, saved with Ctrl+S and read from the disk, then undone and
# saved again; Find all of a byte with 100,000 hits, its list's count on a
# screenshot; the statistics window on a screenshot.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb
shots=${SCREENSHOT_DIR:-$work}

file=$work/abc.bin
printf 'abc' >"$file"
build/kelvane "$file" >/dev/null 2>&1 &
APP_PIDS+=($!)
window=$(wait_for_window "abc.bin - Kelvane")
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

xdotool key ctrl+a
xdotool key ctrl+shift+h
hashes=$(wait_for_window "チェックサムとハッシュ")
xdotool windowfocus --sync "$hashes" 2>/dev/null || true
sleep 0.3
import -window root "$shots/hashes.png"
xdotool key alt+c
sleep 0.3
copied=$(xclip -o -selection clipboard)
expected="CRC-32: 352441c2
Adler-32: 024d0127
MD5: 900150983cd24fb0d6963f7d28e17f72
SHA-1: a9993e364706816aba3e25717850c26c9cd0d89d
SHA-256: ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
[[ $copied == "$expected"* ]] || { echo "コピー put: $copied" >&2; exit 1; }
[[ $(grep -c . <<<"$copied") == 8 ]] || { echo "コピー put not eight lines: $copied" >&2; exit 1; }
echo "コピー of the selection's hashes: read back with xclip"
xdotool key Escape
wait_gone "チェックサムとハッシュ"
back

# 編集 > 選択範囲を埋める with the whole file still selected.
xdotool key alt+e
sleep 0.3
xdotool key i
fill=$(wait_for_window "選択範囲を埋める")
xdotool windowfocus --sync "$fill" 2>/dev/null || true
xdotool type --delay 30 "ff"
xdotool key Return
wait_gone "選択範囲を埋める"
back
saved "Fill with FF" "ffffff"
xdotool key ctrl+z
saved "Ctrl+Z takes the fill back" "616263"

# Find all in another window: 100,000 hits of 41.
many=$work/many.bin
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"AB" * 100000)' "$many"
build/kelvane "$many" >/dev/null 2>&1 &
APP_PIDS+=($!)
second=$(wait_for_window "many.bin - Kelvane")
xdotool windowfocus --sync "$second" 2>/dev/null || true
sleep 0.2
xdotool key ctrl+shift+f
dialog=$(wait_for_window "すべて検索")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 30 "41"
xdotool key alt+h
xdotool key Return
wait_for_window "検索結果" >/dev/null
sleep 0.8
import -window root "$shots/find-all.png"
echo "検索結果 shown: see find-all.png for its count"
xdotool windowfocus --sync "$second" 2>/dev/null || true
sleep 0.2
xdotool key alt+t
sleep 0.3
xdotool key s
wait_for_window "統計" >/dev/null
sleep 0.8
import -window root "$shots/statistics.png"
echo "check-range-tools: all passed"
