#!/usr/bin/env bash
# accessibility_bus_check.sh BUILD_DIR: the program as a screen reader meets
# it, over the desktop's real accessibility bus (AT-SPI) in a D-Bus session of
# its own. A copy of the program runs from a fresh folder with a recording
# xdg-open on PATH; accessibility_bus_check.py walks its pages through the bus.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/program" "$work/tools"
cp "$build/src/toolbox" "$work/program/toolbox"
"$build/tests/dump_controls" >"$work/controls.txt"
cat >"$work/tools/xdg-open" <<OPEN
#!/bin/sh
printf '%s\n' "\$*" >> '$work/opened.log'
OPEN
chmod +x "$work/tools/xdg-open"

# Qt offers its tree on the bus without asking the desktop whether a screen
# reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export PATH="$work/tools:$PATH"
# Debian's own Python, which python3-pyatspi installs into.
exec dbus-run-session -- /usr/bin/python3 "$here/accessibility_bus_check.py" \
    "$work/program/toolbox" "$work/controls.txt" "$work/opened.log"
