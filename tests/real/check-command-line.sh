#!/usr/bin/env bash
# The real program's command line: --help and --version print and end
# without a display; an unknown long option that names no file ends with the
# usage on standard error and status 2. Under Xvfb: a file named like one of
# Qt's own options opens as a file, a name with blanks given as several
# unquoted arguments opens as one name, "--" makes --help a file name, and
# --goto puts the cursor at the address (typed digits land there, as the
# saved bytes show) or shows Go to's box for an address past the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

# No display at all for these.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || fail "--help ended with $?"
[[ "$help" == 使い方:* && "$help" == *--goto* ]] || fail "--help printed: $help"
[[ "$(env -u DISPLAY "$program" -h)" == "$help" ]] || fail "-h differs from --help"
version=$(env -u DISPLAY "$program" --version) || fail "--version ended with $?"
[[ "$version" == "Kelvane $(sed -n 's/^project(Kelvane VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)" ]] || fail "--version printed: $version"
status=0
env -u DISPLAY "$program" --no-such-option >"$work/out" 2>"$work/err" || status=$?
[[ $status == 2 && ! -s "$work/out" ]] || fail "an unknown option ended with $status, printing $(cat "$work/out")"
grep -q -- '--no-such-option' "$work/err" && grep -q '^使い方:' "$work/err" ||
  fail "an unknown option printed to standard error: $(cat "$work/err")"
echo "--help, --version and an unknown option answered without a display"

printf 'opt' > "$work/-stylesheet"
printf 'blanks' > "$work/my file.bin"
printf 'help' > "$work/--help"
head -c 64 /dev/zero > "$work/goto.bin"
start_xvfb

cd "$work"
"$program" -stylesheet &
APP_PIDS+=($!)
wait_for_window "-stylesheet - Kelvane" >/dev/null
"$program" my file.bin &
APP_PIDS+=($!)
wait_for_window "my file.bin - Kelvane" >/dev/null
"$program" -- --help &
APP_PIDS+=($!)
wait_for_window "--help - Kelvane" >/dev/null
echo "-stylesheet, an unquoted name with blanks and -- --help opened as files"

"$program" --goto 0x21 goto.bin &
APP_PIDS+=($!)
window=$(wait_for_window "goto.bin - Kelvane")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool type --delay 30 "ab"
xdotool key --delay 30 ctrl+s
for _ in $(seq 1 100); do
  [[ "$(od -An -tx1 -j 33 -N 1 goto.bin)" == " ab" ]] && break
  sleep 0.05
done
[[ "$(od -An -tx1 -j 33 -N 1 goto.bin)" == " ab" ]] || fail "typing after --goto 0x21 did not reach byte 0x21: $(od -An -tx1 goto.bin)"
cmp -s -n 33 goto.bin /dev/zero || fail "bytes before 0x21 changed: $(od -An -tx1 goto.bin)"
echo "--goto 0x21 put the cursor on byte 0x21"

"$program" --goto 0x41 goto.bin &
APP_PIDS+=($!)
box=$(wait_for_window "エラー")
import -window "$box" "${SCREENSHOT_DIR:-$work}/goto-out-of-range.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_gone "エラー" || fail "the error box stayed"
echo "--goto past the end showed Go to's error box"
