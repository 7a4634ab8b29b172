#!/usr/bin/env bash
# The program's own entry, with no display at all: what each command line
# prints and the status it ends with. Nothing here needs a window system.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# expect STATUS STREAM PATTERN ARGS...: the program ends with STATUS and
# what it prints on STREAM (out or err) matches PATTERN; the other stream is empty.
expect() {
  local status=$1 stream=$2 pattern=$3 actual=0
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || actual=$?
  local other=err
  [[ $stream == err ]] && other=out
  [[ $actual == "$status" ]] || fail "'$*' ended with $actual, not $status"
  grep -qE -- "$pattern" "$work/$stream" || fail "'$*' printed on std$stream: $(cat "$work/$stream")"
  [[ ! -s "$work/$other" ]] || fail "'$*' printed on std$other: $(cat "$work/$other")"
}

printf 'bytes' >"$work/file.bin"
expect 0 out '^使い方:' --help
expect 0 out '^使い方:' -h
expect 0 out '^Kelvane [0-9]' --version
expect 2 err '--no-such-option' --no-such-option
expect 2 err '^使い方:' --no-such-option
expect 2 err '^使い方:' --goto 0x10
expect 2 err '^使い方:' --goto=
expect 1 err '^kelvane: ディスプレイ \(未設定\) に接続できません。$' "$work/file.bin"
expect 1 err '^kelvane: ' --goto 4 "$work/file.bin"
[[ $(wc -l <"$work/err") == 1 ]] || fail "without a display more than one line was printed: $(cat "$work/err")"

((failed == 0)) && echo "every command line ended as it should"
exit $failed
