#!/usr/bin/env bash
# Selections and the clipboard in a real window under Xvfb: Shift+arrows and
# a drag select; Ctrl+C read back by xclip in both forms; text that xclip
# offers pasted with Ctrl+V; a paste from a second Kelvane window; Insert
# then typing; Save selection, its proposal and its refusal of the open file;
# an emptied document saved. Each is checked by saving and reading files.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

work=$(mktemp -d)
XCLIP_PID=""
trap '[[ -n "$XCLIP_PID" ]] && kill "$XCLIP_PID" 2>/dev/null; stop_all; rm -rf "$work"' EXIT
# Bytes 00 01 ... 1F, and a second file of bytes C0 ... C7.
printf "$(printf '\\x%02x' $(seq 0 31))" >"$work/one.bin"
printf '\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7' >"$work/two.bin"
start_xvfb

build/kelvane "$work/one.bin" &
APP_PIDS+=($!)
window=$(wait_for_window "one.bin - Kelvane")
focus "$window"

hex_range() { # hex_range FROM TO: the bytes FROM ... TO as od prints them
  local out="" i
  for i in $(seq "$1" "$2"); do out+=$(printf '%02x ' "$i"); done
  echo "${out% }"
}

# Where the hex pane's cells are.
measure_cells
# cell_x BYTE: the middle of a byte's high digit on a line; cell_y LINE.
cell_x() { echo $((left + 3 * $1 * cw + ($1 >= 8 ? cw : 0) + cw / 2)); }
cell_y() { echo $((top + $1 * row + row / 2)); }

# Shift+Right three times selects bytes 0 and 1; Ctrl+C offers them raw and as text.
keys shift+Right shift+Right shift+Right ctrl+c
text=$(xclip -o -selection clipboard)
[[ "$text" == "00 01" ]] || { echo "the clipboard's text is '$text'" >&2; exit 1; }
raw=$(xclip -o -selection clipboard -t application/octet-stream | od -An -tx1 | tr -d ' \n')
[[ "$raw" == "0001" ]] || { echo "the clipboard's raw bytes are '$raw'" >&2; exit 1; }
echo "Shift+arrows and Ctrl+C: text '$text', raw $raw"

# A drag from byte 4 to byte 7 of line 0 selects them; Delete removes them.
xdotool mousemove --window "$window" "$(cell_x 4)" "$(cell_y 0)" mousedown 1
sleep 0.1
xdotool mousemove --window "$window" "$(cell_x 6)" "$(cell_y 0)"
sleep 0.1
xdotool mousemove --window "$window" "$(cell_x 7)" "$(cell_y 0)" mouseup 1
sleep 0.3
import -window "$window" "${SCREENSHOT_DIR:-$work}/dragged.png"
keys Delete ctrl+s
expect_file "$work/one.bin" "$(hex_range 0 3) $(hex_range 8 31)"
echo "a drag selected bytes 4 to 7 and Delete removed them"

# Text another program puts on the clipboard, pasted over the first bytes.
printf 'AA, 0xBB\tcc' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
XCLIP_PID=$!
sleep 0.3
keys ctrl+Home ctrl+v ctrl+s
expect_file "$work/one.bin" "aa bb cc 03 $(hex_range 8 31)"
kill "$XCLIP_PID" 2>/dev/null || true
wait "$XCLIP_PID" 2>/dev/null || true
XCLIP_PID=""
echo "text from xclip pasted with Ctrl+V"

# Insert, then typing: 5 and 6 make a new byte 56 before byte 3.
keys Insert 5 6 ctrl+s
expect_file "$work/one.bin" "aa bb cc 56 03 $(hex_range 8 31)"
keys Insert
echo "Insert then typing inserted a byte"

# A second window copies its first three bytes; the first pastes them at the end.
build/kelvane "$work/two.bin" &
APP_PIDS+=($!)
second=$(wait_for_window "two.bin - Kelvane")
focus "$second"
keys shift+Right shift+Right shift+Right shift+Right shift+Right ctrl+c
focus "$window"
keys ctrl+End Right ctrl+v ctrl+s
expect_file "$work/one.bin" "aa bb cc 56 03 $(hex_range 8 31) c0 c1 c2"
echo "a paste from a second window"

# Save selection: bytes 1 to 3 into the free name the dialog proposes beside
# the file; the document keeps its name.
keys ctrl+Home Right Right shift+Right shift+Right shift+Right shift+Right
import -window "$window" "${SCREENSHOT_DIR:-$work}/selected.png"
save_selection() { focus "$window"; xdotool key alt+e; sleep 0.3; xdotool key s; wait_for_window "選択範囲を保存" >/dev/null; sleep 0.5; }
save_selection
keys Return
expect_file "$work/one-selection.bin" "bb cc 56"
wait_for_window "one.bin - Kelvane" >/dev/null
echo "Save selection wrote the selected bytes to the proposed name"

# The open file itself is refused with a box, and the dialog comes back.
save_selection
xdotool type --delay 20 "$work/one.bin"
keys Return
wait_for_window "エラー" >/dev/null
keys Return
wait_for_window "選択範囲を保存" >/dev/null
keys Escape
wait_gone "選択範囲を保存"
expect_file "$work/one.bin" "aa bb cc 56 03 $(hex_range 8 31) c0 c1 c2"
echo "Save selection refused the open file"

# Every byte deleted: Ctrl+S writes the empty file.
focus "$window"
keys ctrl+a Delete ctrl+s
for _ in $(seq 1 100); do
  [[ ! -s "$work/one.bin" ]] && break
  sleep 0.05
done
[[ ! -s "$work/one.bin" ]] || { echo "Ctrl+A, Delete, Ctrl+S left $(stat -c %s "$work/one.bin") bytes" >&2; exit 1; }
echo "an emptied document saved as an empty file"
