#!/usr/bin/env bash
# Write value, the character pane's encodings and a click in it, in a real
# window under Xvfb, all from the keyboard and the mouse:
#  - Ctrl+E writes a 32-bit integer, then an 8-byte float after the type is
#    changed in the dialog; Ctrl+S, and the bytes on disk are read back.
#  - 表示 > 文字コード > Shift_JIS shows a Shift_JIS file as kanji
#    (screenshot in SCREENSHOT_DIR, if set), the window keeping its size.
#  - A click on a character in the character pane, then Tab and a digit: the high
#    nibble of that byte changes, checked by saving.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
shots=${SCREENSHOT_DIR:-$work}
head -c 16 /dev/zero > "$work/values.bin"
start_xvfb

keys() { xdotool key --delay 60 "$@"; }
saved() { # saved FILE EXPECTED: waits for the bytes on disk to be EXPECTED (od -tx1 form)
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -v "$1" | tr -s ' \n' ' ')
    [[ "$actual" == "$2" ]] && return 0
    sleep 0.05
  done
  echo "saved bytes differ: expected $2, got $actual" >&2
  return 1
}

build/kelvane "$work/values.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "values.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1

# 99999 as a 32-bit integer (the first type offered) at byte 0; the field
# starts with the value there, selected, so typing replaces it.
keys ctrl+e
dialog=$(wait_for_window "値の書き込み" 30) # the first dialog of a run takes longest
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 40 "99999"
keys Return
wait_gone "値の書き込み"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# 1.5 as an 8-byte float at byte 4: Alt+T to the types, three down from the
# 32-bit integer, Alt+V back to the field.
keys Right Right Right Right Right Right Right Right ctrl+e
dialog=$(wait_for_window "値の書き込み")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
keys alt+t
sleep 0.3
xdotool key --delay 250 Down Down Down
sleep 0.3
keys alt+v
sleep 0.3
xdotool type --delay 40 "1.5"
import -window "$dialog" "$shots/value-dialog.png"
keys Return
wait_gone "値の書き込み"
xdotool windowfocus --sync "$window" 2>/dev/null || true
import -window "$window" "$shots/values.png"
keys ctrl+s
saved "$work/values.bin" " 9f 86 01 00 00 00 00 00 00 00 f8 3f 00 00 00 00 "
echo "Ctrl+E wrote 99999 as a 32-bit integer and 1.5 as an 8-byte float"
kill "${APP_PIDS[0]}"
wait "${APP_PIDS[0]}" 2>/dev/null || true

# "日本語のテキスト ABC" in Shift_JIS, then x to 48 bytes.
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x20\x41\x42\x43' > "$work/sjis.bin"
printf 'x%.0s' $(seq 1 28) >> "$work/sjis.bin"
build/kelvane "$work/sjis.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "sjis.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
read -r width height < <(size)
import -window "$window" "$work/ascii.png"

# The character pane's cells, from the highlight moving from byte 0 to
# byte 1 at the right of the hex pane: two cells of row 0.
keys Right Right
sleep 0.3
import -window "$window" "$work/byte1.png"
keys Left Left
read -r cells rowHeight x0 top < <(convert "$work/ascii.png" "$work/byte1.png" -compose difference -composite \
  -crop $((width / 4))x$((height - 40))+$((width * 3 / 4 - 20))+0 +repage -threshold 0 -format '%@\n' info: |
  sed 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/')
cw=$((cells / 2))
x0=$((x0 + width * 3 / 4 - 20)) # the first byte's cell
((cw >= 6 && rowHeight >= 8)) || { echo "no cells found (${cells}x$rowHeight)" >&2; exit 1; }

keys alt+v c Down Return # 表示 > 文字コード > Shift_JIS
sleep 0.5
import -window "$window" "$shots/shift-jis.png"
read -r width2 height2 < <(size)
[[ "$width2 $height2" == "$width $height" ]] || { echo "the window changed size" >&2; exit 1; }
changed=$(convert "$work/ascii.png" "$shots/shift-jis.png" -compose difference -composite \
  -crop $((17 * cw))x$((3 * rowHeight))+$((x0 + cw))+$top +repage -threshold 0 -format '%@' info:)
[[ "$changed" != 0x0+* ]] || { echo "Shift_JIS changed nothing in the character pane" >&2; exit 1; }
# The hex pane, the addresses and the ruler stay exactly as they were.
same=$(compare -metric AE -crop $((x0 - cw))x$((height - 60))+0+0 "$work/ascii.png" "$shots/shift-jis.png" null: 2>&1 || true)
[[ "${same%% *}" == 0 ]] || { echo "the other panes moved ($same pixels)" >&2; exit 1; }
echo "Shift_JIS shown in the character pane, the rest of the window unchanged"

# A click on the character of byte 5 of row 1 (the second 'x' cell group)
# gives the character pane the typing; Tab gives it back to the hex pane,
# and 3 goes into the high nibble of byte 21 (0x78 -> 0x38).
xdotool mousemove --window "$window" $((x0 + 5 * cw + cw / 2)) $((top + rowHeight + rowHeight / 2)) click 1
sleep 0.2
keys Tab 3
keys ctrl+s
expected=$(printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x20\x41\x42\x43\x78\x38' |
  od -An -tx1 -v | tr -s ' \n' ' ')
expected="${expected}$(printf 'x%.0s' $(seq 1 26) | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //')"
saved "$work/sjis.bin" "$expected"
echo "a click in the character pane put the cursor on byte 21; after Tab 3 went into its high nibble"
