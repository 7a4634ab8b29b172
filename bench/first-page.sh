#!/usr/bin/env bash
# bench/first-page.sh [BUILD_DIR] [ROUNDS]: the real window under an Xvfb of
# its own, with BUILD_DIR/kelvane (default build-bench, a Release build).
#
# First page: from starting the program on an empty file and on files of
# 1 MiB, 256 MiB and 1 GiB until its window is mapped (as the X server reports
# it), its window thread has then used no CPU for 100 ms (that settle time is
# not counted) and a visible window is captioned "FILE - Kelvane"; and its
# peak resident memory. Only the window thread counts: the hash a loaded file
# gets for the journal of unsaved edits runs on a thread of its own at idle
# priority and holds up no page.
# Against, in the same run: the window started without a file, a plain read
# of the same file into fresh memory, and a bare Qt main window in the
# program's own language (and, for a figure beside it, in ASCII).
# Keystrokes: 200 Page Down and 200 digits at 1 GiB until the program is idle
# again, against the same at 1 MiB, where every one of those Page Downs still
# finds a page to draw (at 1 KiB all but the first found the end and drew
# nothing, so the baseline did a tenth of the work). Then the same count of
# keys timed first: Page Down and Page Up in turn, then digits. The keys start
# once the program has settled after loading: every thread, the load's hash
# included, has used no CPU for 100 ms; how long after the first page that
# was is printed as a figure of its own. A window thread that waits on
# another thread (a futex) is busy, not idle.
# Times are the least of ROUNDS (default 3), peak memory the median, printed
# as "ROW|" lines: every round does the same work, and what varies is what
# else the shared machine does meanwhile. Medians of wall time swung with
# the host's busy spells: the same 400 keys at 1 MiB took 74 to 205 ms
# within one run, and the row comparing 1 GiB with them printed 0.44x in
# one run and 1.97x in another, with the same CPU time on both sides.
#
# Memory is primed before every start (kelvane_plain_read --prime, twice the
# file's size): on a virtual machine that hands freed memory back to its host,
# first touching it again costs a host fault, which otherwise adds a random
# share of a second to a 1 GiB load. The plain read starts the same way, in a
# process of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
rounds=${2:-3}
app=$build/kelvane
bare=$build/bench/kelvane_bare_window
reader=$build/bench/kelvane_plain_read
source "$root/tests/real/xvfb.sh"
work=$(mktemp -d "$build/first-page.XXXXXX")
XEV_PID=""
trap 'stop_all; [[ -n ${XEV_PID:-} ]] && kill "$XEV_PID" 2>/dev/null; rm -rf "$work"' EXIT

exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" _ || true; } # sleeps without starting a process
now_us() { NOW=${EPOCHREALTIME//[.,]/}; }

# cpu_of PID: sets CPU to the CPU time of PID's main thread (the window's) so
# far, in ns.
cpu_of() {
  local run rest
  CPU=0
  read -r run rest 2>/dev/null </proc/"$1"/task/"$1"/schedstat && CPU=$run
  return 0
}

# waiting PID: whether PID's main thread is blocked waiting on another thread
# (in futex): it has work it cannot do yet, which is no idleness.
waiting() {
  local number rest
  read -r number rest 2>/dev/null </proc/"$1"/task/"$1"/syscall || return 1
  [[ $number == 202 ]]
}

# all_cpu_of PID: sets CPU to the CPU time of all of PID's threads, in ns.
all_cpu_of() {
  local task run rest
  CPU=0
  for task in /proc/"$1"/task/*; do
    read -r run rest 2>/dev/null <"$task/schedstat" && CPU=$((CPU + run))
  done
  return 0
}

# wait_idle PID FROM [OTHER]: returns once PID has used under 2% of a CPU for
# 100 ms, never waiting on another thread meanwhile, and OTHER, if given, has
# ended. IDLE_AT is the end of the last 10 ms in which PID was busy or
# waiting or OTHER still ran, and never before FROM. WHOLE=1: all of PID's
# threads count, not only the window's.
wait_idle() {
  local pid=$1 other=${3:-} previous measure=cpu_of
  [[ ${WHOLE:-0} == 1 ]] && measure=all_cpu_of
  IDLE_AT=$2
  $measure "$pid"
  previous=$CPU
  now_us
  while ((NOW - IDLE_AT < 100000)); do
    nap 0.01
    $measure "$pid"
    now_us
    if ((CPU - previous > 200000)) || waiting "$pid" || { [[ -n $other ]] && kill -0 "$other" 2>/dev/null; }; then
      IDLE_AT=$NOW
    fi
    previous=$CPU
  done
}

# Top-level windows being mapped, as the X server reports them: exact times
# without polling the server while the program starts.
watch_maps() { coproc XEV { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }; }
# wait_map: MAPPED becomes the time the next top-level window was mapped.
wait_map() {
  local line
  while read -r -t 30 -u "${XEV[0]}" line; do
    [[ $line == MapNotify* ]] || continue
    read -r -t 1 -u "${XEV[0]}" line || true
    [[ $line == *"override NO"* ]] && now_us && MAPPED=$NOW && return 0
  done
  return 1
}

# launch CAPTION PRIME_BYTES COMMAND...: primes memory and starts COMMAND.
# Waits until its window is mapped, it has then gone idle, and a visible
# window bears CAPTION. Sets PID, WINDOW, MS (start until then) and HWM_KB
# (peak resident memory).
launch() {
  local caption=$1 prime=$2 pattern start line
  shift 2
  pattern="^$(printf '%s' "$caption" | sed 's/[]\/$*.^[]/\\&/g')\$"
  "$reader" --prime "$prime"
  while read -r -t 0.05 -u "${XEV[0]}" line; do :; done # what earlier windows left
  now_us
  start=$NOW
  "$@" >/dev/null 2>&1 &
  PID=$!
  APP_PIDS=("$PID")
  wait_map || { echo "no window of '$caption' was mapped" >&2; exit 1; }
  IDLE_AT=$MAPPED
  WINDOW=""
  for _ in $(seq 1 200); do
    wait_idle "$PID" "$IDLE_AT"
    WINDOW=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1) || true
    [[ -n $WINDOW ]] && break
    nap 0.02
  done
  [[ -n $WINDOW ]] || { echo "no visible window '$caption'" >&2; exit 1; }
  MS=$(((IDLE_AT - start) / 1000))
  HWM_KB=$(awk '/^VmHWM:/ { print $2 }' /proc/"$PID"/status)
  echo "  $caption: mapped after $(((MAPPED - start) / 1000)) ms, idle after $MS ms, peak $((HWM_KB / 1024)) MiB" >&2
}

close_app() { # the editor would ask about unsaved changes: end it by its PID
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  # Ended by a signal, it keeps its edits in a journal and would offer them
  # back at the next start on that file: every start here is a first one.
  rm -rf "$XDG_STATE_HOME/kelvane"
  APP_PIDS=()
}

# keys KEY...: sends the keys to the focused window in one call. Sets MS (from
# sending until the program is idle again) and CPU_MS (its CPU time meanwhile).
keys() {
  local start cpu sender
  timeout 5 xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  now_us
  wait_idle "$PID" "$NOW"
  cpu_of "$PID"
  cpu=$CPU
  now_us
  start=$NOW
  xdotool key --delay 0 "$@" &
  sender=$!
  wait_idle "$PID" "$start" "$sender"
  wait "$sender" || true
  MS=$(((IDLE_AT - start) / 1000))
  cpu_of "$PID"
  CPU_MS=$(((CPU - cpu) / 1000000))
  echo "  $# keys: idle after $MS ms, CPU $CPU_MS ms" >&2
}

declare -A got # name -> the figures of every round, space-separated
note() { got[$1]="${got[$1]:-} $2"; }
least() { tr ' ' '\n' <<<"${got[$1]}" | grep . | sort -n | head -n1; }
median() {
  tr ' ' '\n' <<<"${got[$1]}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

names=(empty 1mib 256mib 1gib)
declare -A bytes=([empty]=0 [1mib]=$((1 << 20)) [256mib]=$((256 << 20)) [1gib]=$((1 << 30)))
declare -A label=([empty]="empty file" [1mib]="1 MiB" [256mib]="256 MiB" [1gib]="1 GiB")
head -c $((1 << 20)) /dev/urandom >"$work/1mib.bin"
: >"$work/empty.bin"
for _ in $(seq 1 256); do cat "$work/1mib.bin"; done >"$work/256mib.bin"
for _ in 1 2 3 4; do cat "$work/256mib.bin"; done >"$work/1gib.bin"

scroll=() same=() digits=()
for i in $(seq 0 199); do scroll+=(Next) digits+=($((i % 10))); done
for _ in $(seq 1 100); do same+=(Next Prior); done

start_xvfb
watch_maps
for round in $(seq 1 "$rounds"); do
  echo "first-page round $round of $rounds" >&2
  launch "Bare window" $((64 << 20)) "$bare" "Bare window" && note bare "$MS" && close_app
  launch "Bare window" $((64 << 20)) "$bare" "Bare window" ascii && note bare_ascii "$MS" && close_app
  launch "Kelvane" $((64 << 20)) "$app" && note window "$MS" && note window_hwm "$HWM_KB" && close_app
  for name in "${names[@]}"; do
    file=$work/$name.bin prime=$((bytes[$name] > (32 << 20) ? 2 * bytes[$name] : 64 << 20))
    launch "$name.bin - Kelvane" "$prime" "$app" "$file"
    note "$name" "$MS" && note "${name}_hwm" "$HWM_KB"
    if [[ $name == 1gib || $name == 1mib ]]; then
      shown=$IDLE_AT
      WHOLE=1 wait_idle "$PID" "$shown"
      note "${name}_settled" $(((IDLE_AT - shown) / 1000))
      keys "${same[@]}" "${digits[@]}" && note "${name}_same" "$MS" && note "${name}_same_cpu" "$CPU_MS"
      keys "${scroll[@]}" "${digits[@]}" && note "${name}_keys" "$MS" && note "${name}_keys_cpu" "$CPU_MS"
    fi
    close_app
    # The plain read starts as the window did.
    "$reader" --prime "$prime"
    read -r read_ns _ < <("$reader" --once "$file")
    note "${name}_read" $((read_ns / 1000))
  done
done

row() { echo "ROW|$1|$2|$3|$4|$5|$6"; }
ok() { awk "BEGIN { exit !($1) }" && echo yes || echo NO; }
window=$(least window) barems=$(least bare) window_hwm=$(median window_hwm)
row "Empty window start" "$window ms" "bare Qt window $barems ms" \
  "$(awk "BEGIN { printf \"%.2fx\", $window / $barems }")" "<= 1.50x" "$(ok "$window <= 1.5 * $barems")"
row "Empty window start, against the bare window in ASCII" "$window ms" "bare Qt window, ASCII $(least bare_ascii) ms" \
  "$(awk "BEGIN { printf \"%.2fx\", $window / $(least bare_ascii) }")" - -
for name in "${names[@]}"; do
  ms=$(least "$name") read_us=$(least "${name}_read") hwm=$(median "${name}_hwm")
  limit=$(awk "BEGIN { printf \"%.0f\", $window + 1.2 * $read_us / 1000 }")
  figure=("First page, ${label[$name]}" "$ms ms" "empty window $window ms + read() $((read_us / 1000)) ms"
    "excess $((ms - window)) ms")
  if [[ $name == 1gib ]]; then # the only size where the read is large against the start's spread
    row "${figure[@]}" "<= $limit ms" "$(ok "$ms <= $limit")"
  else
    row "${figure[@]}" - -
  fi
  excess_kb=$((hwm - window_hwm - bytes[$name] / 1024))
  row "Peak memory, ${label[$name]}" "$((hwm / 1024)) MiB" "empty window $((window_hwm / 1024)) MiB + file" \
    "$(awk "BEGIN { printf \"%+.1f MiB\", $excess_kb / 1024 }")" "<= +16 MiB" "$(ok "$excess_kb <= 16384")"
done
row "Settled after the first page, 1 GiB (the load's hash)" "$(least 1gib_settled) ms" \
  "1 MiB $(least 1mib_settled) ms" - - -
for kind in keys same; do
  big=$(least "1gib_$kind") small=$(least "1mib_$kind")
  what="200 Page Down + 200 digits"
  [[ $kind == same ]] && what="100 x (Page Down, Page Up) + 200 digits"
  row "$what, 1 GiB" "$big ms (CPU $(least "1gib_${kind}_cpu") ms)" \
    "1 MiB $small ms (CPU $(least "1mib_${kind}_cpu") ms)" \
    "$(awk "BEGIN { printf \"%.2fx\", $big / $small }")" "<= 1.50x" "$(ok "$big <= 1.5 * $small")"
done
