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
focus "$window"

dots() { local out="" i; for i in $(seq 1 "$1"); do out+="2e "; done; echo "${out% }"; }

# Where the cells are.
measure_cells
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
