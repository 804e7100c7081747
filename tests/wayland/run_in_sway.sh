#!/usr/bin/env bash
# run_in_sway.sh TESTS PROGRAM PORTAL: runs the Wayland test program TESTS on
# a headless sway of its own, with the shipped PROGRAM and the stand-in
# PORTAL (the desktop's portal on a bus of a test's own) at hand for the
# tests that start them. sway refuses to run as root, so as root the
# compositor, the tests and the tools they start run as the unprivileged user
# toolbox-test (made when missing), from copies in a folder of that user's,
# with a runtime folder of their own. Ends with 77 (skipped) only when the compositor cannot
# start on this machine.
set -euo pipefail
tests="$1"
program="$2"
portal="$3"
skip() { echo "SKIPPED: $*"; exit 77; }
command -v sway >/dev/null || skip "sway is not installed"
for tool in swaymsg wtype wl-copy wl-paste; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

user="$(id -un)"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    user=toolbox-test
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    as_user=(setpriv --reuid="$user" --regid="$user" --init-groups)
fi

work="$(mktemp -d)"
sway_pid=""
keyboard_pid=""
finish() {
    [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
mkdir -m 0700 "$work/runtime" "$work/home"
cp "$tests" "$work/wayland_tests"
cp "$program" "$work/toolbox"
cp "$portal" "$work/portal_stand_in"
# No key repeat: a test's key press stays one press however slowly the
# sanitizer build takes it in.
printf 'output * resolution 1280x800\ninput * repeat_rate 0\n' >"$work/sway.conf"
chown -R "$user:" "$work"

# Only what the session needs: nothing of an X display may leak in.
session_env=(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$work/home" LANG=C.UTF-8
             XDG_RUNTIME_DIR="$work/runtime"
             ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

(cd "$work" && exec "${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
     WLR_RENDERER=pixman sway --config "$work/sway.conf") >"$work/sway.log" 2>&1 &
sway_pid=$!

socket=""
ipc=""
for _ in $(seq 100); do
    kill -0 "$sway_pid" 2>/dev/null || break
    socket=$(cd "$work/runtime" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -n 1 || true)
    ipc=$(ls "$work/runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    sleep 0.1
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
    tail -n 20 "$work/sway.log"
    skip "the headless compositor did not start here"
fi
echo "sway runs as $user on $socket"

# A keyboard stays plugged in for the whole session, as on a desktop. Without
# one the seat has no keyboard between two of the tests' key presses (each
# wtype is a keyboard of its own), and the window loses the keyboard focus.
(exec "${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$socket" wtype -s 3600000) &
keyboard_pid=$!

cd "$work"
status=0
"${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" QT_QPA_PLATFORM=wayland \
    TOOLBOX_PROGRAM="$work/toolbox" PORTAL_STAND_IN="$work/portal_stand_in" ./wayland_tests || status=$?
exit "$status"
