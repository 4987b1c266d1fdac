#!/usr/bin/env bash
# Runs a program on an X screen of its own (Xvfb, 1920 x 1200) under a window manager (openbox),
# so that its windows get real frames: the offscreen platform has none. Xvfb picks a free display
# number itself, so any number of these run side by side; the program starts once the window
# manager is up, and both end with it; VELTO_WINDOW_MANAGER tells it that its windows get frames.
# Exits with the program's status.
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
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# waits_for <what> <command...>: polls the command for up to wait_seconds while the server runs.
waits_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + wait_seconds))
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "Xvfb ended while waiting for $what" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$what did not come up within $wait_seconds s" >&2
      return 1
    fi
    sleep 0.1
  done
}

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
display_written() { [ -s "$work/display" ]; }
if ! waits_for "Xvfb" display_written; then
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=":$(head -n1 "$work/display")"

# The window manager keeps its files in the folder of this run. Started again if it ends before
# it is up: a server that has just told its number may not take every client yet.
start_manager() {
  XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" HOME="$work" openbox --sm-disable >>"$work/openbox.log" 2>&1 &
  manager=$!
}
manager_up() {
  if ! kill -0 "$manager"; then
    start_manager
    return 1
  fi
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
start_manager
if ! waits_for "openbox on $DISPLAY" manager_up; then
  cat "$work/xvfb.log" "$work/openbox.log" >&2
  exit 2
fi

# Qt wants a runtime folder of the user's own; this one goes with the run.
mkdir -m 700 "$work/runtime"
status=0
XDG_RUNTIME_DIR="$work/runtime" VELTO_WINDOW_MANAGER=openbox QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
