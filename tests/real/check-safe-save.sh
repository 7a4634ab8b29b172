#!/usr/bin/env bash
# Saving where it can go wrong, in a real window under Xvfb:
# - a file with two hard links on a full disk: the save fails with its box,
#   both names still hold the old bytes, no copy is left; with room again it
#   saves;
# - kill -9 at random moments of saving 256 MiB, replaced or written in place:
#   the file is the old or the new document, never a mix, and nothing but a
#   complete copy of the old bytes is ever left beside it;
# - a name that is not UTF-8, next to the file whose name shows the same.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/kelvane
source tests/real/xvfb.sh

work=$(mktemp -d)
disk=$work/disk
cleanup() {
  stop_all
  mountpoint -q "$disk" && umount "$disk"
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
state=$HOME/.local/state/kelvane

finish() { # finish PID [SIGNAL]: ends the program; its PID may be reused afterwards, so it is forgotten
  kill "${2:--15}" "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  local kept=() p
  for p in "${APP_PIDS[@]}"; do [[ $p == "$1" ]] || kept+=("$p"); done
  APP_PIDS=("${kept[@]}")
}

start() { # start FILE CAPTION: the program on FILE; its window id in $window
  "$program" "$1" >/dev/null &
  APP_PIDS+=($!)
  window=$(wait_for_window "$2" 30)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.2
}

# --- a full disk -----------------------------------------------------------
mkdir "$disk"
if mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
  head -c 409600 /dev/urandom >"$disk/doc.bin" # 100 pages exactly: one more byte needs a new page
  ln "$disk/doc.bin" "$disk/other-name.bin"
  cp "$disk/doc.bin" "$work/old.bin"
  dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true # the rest of the disk
  start "$disk/doc.bin" "doc.bin - Kelvane"
  # Delete the first byte, then four digits at the end: one byte longer.
  xdotool key --delay 40 Delete ctrl+End Right
  xdotool type --delay 40 "abcd"
  xdotool key ctrl+s
  box=$(wait_for_window "エラー")
  import -window root "${SCREENSHOT_DIR:-$work}/full-disk.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_gone "エラー"
  cmp -s "$disk/doc.bin" "$work/old.bin" || { echo "a failed save changed the file" >&2; exit 1; }
  cmp -s "$disk/other-name.bin" "$work/old.bin" || { echo "a failed save changed the other name" >&2; exit 1; }
  leftovers=$(find "$disk" "$state" -mindepth 1 -name '*kelvane*' 2>/dev/null)
  [[ -z $leftovers ]] || { echo "copies left behind: $leftovers" >&2; exit 1; }
  # With room again, the same document saves.
  rm "$disk/filler"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key ctrl+s
  {
    tail -c +2 "$work/old.bin"
    printf '\xab\xcd'
  } >"$work/expected.bin"
  for _ in $(seq 1 100); do
    [[ $(stat -c %s "$disk/doc.bin") == 409601 ]] && break
    sleep 0.05
  done
  cmp -s "$work/expected.bin" "$disk/other-name.bin" ||
    { echo "the second save did not write the document" >&2; exit 1; }
  finish "${APP_PIDS[-1]}"
  umount "$disk"
  echo "full disk: the save failed with its box, both names kept their bytes, no copy left; with room it saved"
else
  echo "full disk: skipped (a small file system cannot be mounted here)"
fi

# --- kills while saving 256 MiB ------------------------------------------------
# Each round kills the program once it has written a given share of the
# document, read off /proc/PID/io, so that the kill lands inside the save.
written() { # written PID: sets $value to the bytes the process has written so far
  local key
  while read -r key value; do
    [[ $key == wchar: ]] && return
  done <"/proc/$1/io"
}
big=$work/big
mkdir "$big"
head -c $((256 << 20)) /dev/urandom >"$work/old-big.bin"
tail -c +2 "$work/old-big.bin" >"$work/new-big.bin" # Delete at the start moves every byte
round=0
for mode in replaced "in place"; do
  for share in 8 50 97; do
    round=$((round + 1))
    cp "$work/old-big.bin" "$big/big.bin"
    [[ $mode == "in place" ]] && ln "$big/big.bin" "$big/link.bin"
    start "$big/big.bin" "big.bin - Kelvane"
    pid=${APP_PIDS[-1]}
    xdotool key Delete
    sleep 0.5
    written "$pid"
    threshold=$((value + (256 << 20) * share / 100))
    # In place, the copy of the old bytes is written first.
    [[ $mode == "in place" ]] && threshold=$((threshold + (256 << 20)))
    xdotool key ctrl+s
    deadline=$((SECONDS + 30))
    while written "$pid" && ((value < threshold && SECONDS < deadline)); do :; done
    ((SECONDS < deadline)) || { echo "round $round: the save never wrote that much" >&2; exit 1; }
    finish "$pid" -9
    others=$(ls -A "$big" | grep -v -e '^big.bin$' -e '^link.bin$' -e '^big.bin.kelvane-backup$' || true)
    [[ -z $others ]] || { echo "round $round: stray files: $others" >&2; exit 1; }
    if cmp -s "$big/big.bin" "$work/old-big.bin" || cmp -s "$big/big.bin" "$work/new-big.bin"; then
      cmp -s "$big/big.bin" "$work/old-big.bin" && outcome="the old file" || outcome="the new file"
      [[ -e $big/big.bin.kelvane-backup ]] && outcome="$outcome, and a complete copy of the old"
    elif [[ -e $big/big.bin.kelvane-backup ]] && cmp -s "$big/big.bin.kelvane-backup" "$work/old-big.bin"; then
      outcome="a half-written file, and the old bytes whole in the copy"
    else
      echo "round $round: the file is neither the old nor the new document, and no copy holds the old" >&2
      exit 1
    fi
    echo "kill at ${share}% of the bytes, $mode: $outcome"
    rm -f "$big"/* "$state"/* # the killed window's journal belongs to the file just replaced
  done
done

# --- a name that is not UTF-8 --------------------------------------------------
printf 'raw' >"$work/col"$'\xe9'".bin"
printf 'namesake' >"$work/col"$'\xef\xbf\xbd'".bin"
start "$work/col"$'\xe9'".bin" "col"$'\xef\xbf\xbd'".bin - Kelvane"
xdotool key --delay 30 4
xdotool key ctrl+s
for _ in $(seq 1 100); do
  [[ $(head -c 1 "$work/col"$'\xe9'".bin") == "B" ]] && break
  sleep 0.05
done
[[ $(cat "$work/col"$'\xe9'".bin") == "Baw" ]] || { echo "the raw name was not saved" >&2; exit 1; }
[[ $(cat "$work/col"$'\xef\xbf\xbd'".bin") == "namesake" ]] || { echo "the namesake was written" >&2; exit 1; }
echo "a name that is not UTF-8 opened and saved its own file"
