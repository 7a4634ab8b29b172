#!/usr/bin/env bash
# Typing in the character pane in a real window under Xvfb: a click there,
# ASCII and a Japanese string typed by xdotool in Shift_JIS, Ctrl+S and the
# bytes read back; Tab back to the hex pane and a hex digit; a copy as a C
# array read with xclip.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
printf '%032d' 0 | tr 0 . >"$work/text.bin" # 32 dots
start_xvfb

build/kelvane "$work/text.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "text.bin - Kelvane")
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.2; }
focus "$window"
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
shot() { import -window "$window" "$work/$1.png"; }

expect_file() { # expect_file PATH HEX: the file holds exactly these bytes
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [[ "$actual" == "$2" ]] && return 0
    sleep 0.05
  done
  echo "$1 holds '$actual', expected '$2'" >&2
  exit 1
}
dots() { local out="" i; for i in $(seq 1 "$1"); do out+="2e "; done; echo "${out% }"; }

# The cells, found as check-ranges.sh finds them: a move down changes the
# address pane's rows, a move right the highlight of the first digits.
shot start
keys Down
shot down
keys Up Right
shot right
keys Left
height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
read -r _ rows2 _ top < <(convert "$work/start.png" "$work/down.png" -compose difference -composite \
  -crop "60x$((height - 40))+0+0" +repage -threshold 0 -format '%@\n' info: | tr 'x+' '  ')
row=$((rows2 / 2))
read -r cells2 _ left _ < <(convert "$work/start.png" "$work/right.png" -compose difference -composite \
  -crop "600x$row+0+$top" +repage -threshold 0 -format '%@\n' info: | tr 'x+' '  ')
cw=$((cells2 / 2))
((row >= 8 && cw >= 5)) || { echo "no cell size found (row $row, cell $cw)" >&2; exit 1; }
# The hex pane is 50 cells wide and its first digit stands in its second
# cell; the character pane follows, its byte j in cell j + 1 (+ 1 after 7).
char_x() { echo $((left + 50 * cw + ($1 + ($1 > 7 ? 1 : 0)) * cw + cw / 2)); }
cell_y() { echo $((top + $1 * row + row / 2)); }

keys alt+v c Down Return # 表示 > 文字コード > Shift_JIS

# A click on byte 2's character, then text.
xdotool mousemove --window "$window" "$(char_x 2)" "$(cell_y 0)" click 1
sleep 0.3
xdotool type --delay 60 "Hi"
xdotool type --delay 120 "日本"
sleep 0.3
import -window "$window" "${SCREENSHOT_DIR:-$work}/text-typed.png"
keys ctrl+s
expect_file "$work/text.bin" "2e 2e 48 69 93 fa 96 7b $(dots 24)"
echo "typed ASCII and Shift_JIS in the character pane"

# Tab back to the hex pane: a hex digit types a nibble at the same cursor.
keys Tab a b ctrl+s
expect_file "$work/text.bin" "2e 2e 48 69 93 fa 96 7b ab $(dots 23)"
echo "Tab back, and hex digits type bytes again"

# Bytes 2 and 3 copied as a C array (編集 > 形式を指定してコピー > C 言語の配列).
keys ctrl+Home Right Right Right Right shift+Right shift+Right shift+Right
keys alt+e f Down Return
text=$(xclip -o -selection clipboard)
[[ "$text" == "{ 0x48, 0x69 }" ]] || { echo "the clipboard holds '$text'" >&2; exit 1; }
echo "copied as a C array: $text"
import -window "$window" "${SCREENSHOT_DIR:-$work}/text-typing.png"
