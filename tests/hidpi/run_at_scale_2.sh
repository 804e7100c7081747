#!/usr/bin/env bash
# run_at_scale_2.sh TESTS: runs the test program TESTS at twice the scale
# (QT_SCALE_FACTOR=2) on an X display of its own, a 2560x1600 Xvfb screen
# with a window manager, as a HiDPI desktop has it.
set -euo pipefail
tests="$1"

n=$(( 500 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

QT_SCALE_FACTOR=2 "$tests"
