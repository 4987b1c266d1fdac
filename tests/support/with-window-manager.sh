#!/usr/bin/env bash
# Runs a program on an X screen of its own (Xvfb, 1920 x 1200) under a window manager (openbox),
# so that its windows get real frames: the offscreen platform has none. Xvfb takes the first free
# display number itself and tells it once it accepts clients, so any number of these run side by
# side; the program starts once the window manager is up. However this script ends (the program's
# end, a failure, a signal), the program, the window manager and the server end with it.
# VELTO_WINDOW_MANAGER tells the program that its windows get frames. Exits with its status.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <program> [arguments...]" >&2
  exit 2
fi
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/install-deps.sh installs it" >&2
    exit 2
  fi
done
readonly wait_seconds=30

work=$(mktemp -d)
server=""
manager=""
program=""
cleanup() {
  local pid
  for pid in "$program" "$manager" "$server"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script at once, and so runs the cleanup.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The number comes through a pipe: read returns when Xvfb wrote it, or at once when Xvfb ended.
# By default the server resets when its last client leaves, and drops a client that connects
# meanwhile: openbox, when the probe below came first and went.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
number=""
read -r -t "$wait_seconds" number <"$work/display" || true
if [ -z "$number" ]; then
  echo "Xvfb did not come up within $wait_seconds s" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=":$number"

# Up once it tells the clients what it supports, frame extents among them. Its files stay in the
# folder of this run.
XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
manager_up() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_FRAME_EXTENTS'; }
deadline=$((SECONDS + wait_seconds))
until manager_up; do
  if ! kill -0 "$manager" 2>/dev/null; then
    status=0
    wait "$manager" || status=$?
    manager=""
    echo "openbox ended with status $status before it came up on $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    exit 2
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "openbox did not come up on $DISPLAY within $wait_seconds s" >&2
    cat "$work/openbox.log" >&2
    exit 2
  fi
  sleep 0.1
done

# Qt wants a runtime folder of the user's own; this one goes with the run. The program runs in
# the background so that a signal reaches the traps while it runs.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" VELTO_WINDOW_MANAGER=openbox QT_QPA_PLATFORM=xcb "$@" &
program=$!
status=0
wait "$program" || status=$?
program=""
exit "$status"
