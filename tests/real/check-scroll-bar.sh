#!/usr/bin/env bash
# The scroll bar of a real window under Xvfb, once the window grew taller
# than the scroll range was set for. The view's first line is read from the
# screen: the address pane's rows, compared between screenshots.
#  - A taller window leaves the view where it was (the bar's own clamping of
#    its position never scrolls the view).
#  - The arrows and the trough step one line or one page from the view's
#    first line, also where the thumb cannot reach that line.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
yes 'Kelvane!' | head -c 639 > "$work/forty.bin" || true # 40 lines
start_xvfb

build/kelvane "$work/forty.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "forty.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3

size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
# shot NAME: a screenshot once the window has stopped changing.
shot() {
  local last=""
  for _ in $(seq 1 30); do
    sleep 0.1
    import -window "$window" "$work/$1.png"
    local now
    now=$(convert "$work/$1.png" ppm:- | md5sum)
    [[ $now == "$last" ]] && return 0
    last=$now
  done
}
keys() { xdotool key --delay 30 "$@"; }

# Where the address rows are: Down moves the address highlight from row 0 to
# row 1, and the pixels that change there (above the status bar, whose first
# panel changes too) span exactly those two rows.
read -r width height < <(size)
shot start
keys Down
shot down
keys Up
read -r top rows2 < <(convert "$work/start.png" "$work/down.png" -compose difference -composite \
  -crop 60x$((height - 40))+0+0 +repage -threshold 0 -format '%@\n' info: | sed 's/^[0-9]*x\([0-9]*\)+[0-9]*+\([0-9]*\)$/\2 \1/')
row=$((rows2 / 2))
((row >= 8)) || { echo "no row height found ($rows2 pixels changed)" >&2; exit 1; }

# same A FIRST B FIRST COUNT: COUNT address rows of screenshot A from row
# FIRST on look exactly like those of B from its row FIRST on.
same() {
  local a b
  a=$(convert "$work/$1.png" -crop "60x$(($5 * row))+0+$((top + $2 * row))" +repage ppm:- | md5sum)
  b=$(convert "$work/$3.png" -crop "60x$(($5 * row))+0+$((top + $4 * row))" +repage ppm:- | md5sum)
  [[ $a == "$b" ]]
}
expect() { # expect WHAT A FIRST B FIRST COUNT
  local what=$1
  shift
  same "$@" || { echo "$what" >&2; exit 1; }
}

# Line 39 on the top row, then 10 rows taller: the view stays on line 39.
keys ctrl+End Next
shot last-on-top
xdotool windowsize "$window" "$width" $((height + 10 * row))
for _ in $(seq 1 100); do
  read -r _ now < <(size)
  ((now == height + 10 * row)) && break
  sleep 0.05
done
shot taller
expect "the taller window scrolled the view" last-on-top 1 taller 1 30
echo "a taller window keeps the view on its line"

# Line 37 on the top row (the cursor keeps its screen row), where the thumb,
# set for 32 rows, can no longer reach. The up arrow: one line up.
keys ctrl+Home Down Down ctrl+End
shot at-37
xdotool mousemove --window "$window" $((width - 6)) $((top + 5)) click 1
shot arrow-up
expect "the up arrow did not move the view one line up from line 37" at-37 0 arrow-up 1 40

# The trough above the thumb: a page of 42 lines up, to line 0 (the start
# showed line 0 too, with the cursor on row 0).
xdotool mousemove --window "$window" $((width - 6)) $((top + 3 * row)) click 1
shot page-up
expect "the trough did not page up to line 0" start 1 page-up 1 30

# The trough below the thumb: a page down, stopping at the last line.
xdotool mousemove --window "$window" $((width - 6)) $((top + 40 * row)) click 1
shot page-down
expect "the trough did not page down to line 39" taller 1 page-down 1 40
echo "the arrow and the trough step from the view's first line"
