# Shared by the real-window checks: an Xvfb of their own on a free display,
# stopped by PID when the check ends, and small helpers to wait on windows.

XVFB_PID=""
APP_PIDS=()

# The programs started here keep whatever they write (Qt's file-dialog
# history, for one) in a home of their own, never the real one.
TEST_HOME=$(mktemp -d)
mkdir -m 700 "$TEST_HOME/runtime"
export HOME="$TEST_HOME" XDG_CONFIG_HOME="$TEST_HOME/.config" XDG_STATE_HOME="$TEST_HOME/.local/state" \
  XDG_RUNTIME_DIR="$TEST_HOME/runtime"

start_xvfb() {
  # Xvfb takes a free display itself and then writes its number: checks that
  # run at the same time, here or elsewhere on the machine, never race for
  # the same display.
  local number=""
  # -noreset: by default the server starts over whenever its last client
  # leaves, and a program started just then cannot connect.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$TEST_HOME/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    number=$(cat "$TEST_HOME/display" 2>/dev/null || true)
    [[ -n "$number" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z "$number" ]]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

# ours PID: whether PID is still a process this check started, directly or
# through the program (which passes on the check's own HOME). Once a program
# has ended, the system may give its PID to any other process.
ours() {
  [[ -n "$1" && -e /proc/$1 ]] || return 1
  [[ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" == "$$" ]] ||
    { tr '\0' '\n' <"/proc/$1/environ"; } 2>/dev/null | grep -qxF "HOME=$TEST_HOME"
}

stop_all() {
  local pid
  for pid in "${APP_PIDS[@]}" $XVFB_PID; do
    ours "$pid" && kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$TEST_HOME"
}

# wait_for_window NAME [SECONDS]: prints the id of a visible window whose title is NAME.
wait_for_window() {
  local name=$1 seconds=${2:-15} id
  for _ in $(seq 1 $((seconds * 20))); do
    id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$name" | sed 's/[]\/$*.^[]/\\&/g')\$" 2>/dev/null | head -n1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  echo "window '$name' did not appear" >&2
  return 1
}

# wait_gone NAME [SECONDS]: waits until no visible window is titled NAME.
wait_gone() {
  local name=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 20))); do
    xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

# What the editing checks share, on the window in $window and the scratch
# folder in $work: keys with room for the window to follow, screenshots,
# the bytes a file holds, and where the hex pane's cells are.
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.2; }
# back: the keys go to the main window again (no window manager here).
back() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.2
}
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
shot() { import -window "$window" "$work/$1.png"; }

# expect_file PATH HEX: the file holds exactly these bytes (od's spacing
# ignored), within five seconds.
expect_file() {
  local actual=""
  for _ in $(seq 1 100); do
    actual=$(od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [[ "$actual" == "$2" ]] && return 0
    sleep 0.05
  done
  echo "$1 holds '$actual', expected '$2'" >&2
  exit 1
}

# measure_cells: sets row, top, left and cw (a text row's height, the first
# row's top, the first digit cell's left edge, a cell's width) from what a
# move down changes in the address pane's first two rows and a move right in
# the highlight of the first two digit cells. The cursor ends where it was.
measure_cells() {
  shot start
  keys Down
  shot down
  keys Up Right
  shot right
  keys Left
  local height rows2 cells2
  height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  read -r _ rows2 _ top < <(convert "$work/start.png" "$work/down.png" -compose difference -composite \
    -crop "60x$((height - 40))+0+0" +repage -threshold 0 -format '%@\n' info: | tr 'x+' '  ')
  row=$((rows2 / 2))
  read -r cells2 _ left _ < <(convert "$work/start.png" "$work/right.png" -compose difference -composite \
    -crop "600x$row+0+$top" +repage -threshold 0 -format '%@\n' info: | tr 'x+' '  ')
  cw=$((cells2 / 2))
  ((row >= 8 && cw >= 5)) || { echo "no cell size found (row $row, cell $cw)" >&2; exit 1; }
}
