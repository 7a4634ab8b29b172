#!/usr/bin/env bash
# The real program's command line under Xvfb: a file named like one of Qt's
# own options opens as a file, and a name with blanks given as several
# unquoted arguments opens as one name.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
printf 'opt' > "$work/-stylesheet"
printf 'blanks' > "$work/my file.bin"
start_xvfb

cd "$work"
"$program" -stylesheet &
APP_PIDS+=($!)
wait_for_window "-stylesheet - Kelvane" >/dev/null
"$program" my file.bin &
APP_PIDS+=($!)
wait_for_window "my file.bin - Kelvane" >/dev/null
echo "-stylesheet and an unquoted name with blanks opened as files"
