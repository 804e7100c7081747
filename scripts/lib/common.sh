# Shared by scripts/run and scripts/test: installs what is missing, builds,
# and provides an X display when there is none.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian 12 packages the program, its tests and its benchmarks need.
PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-webengine-dev libqt6webenginewidgets6 qt6-webengine-dev-tools libgl-dev
    libcurl4-openssl-dev libqrencode-dev libicu-dev libxcb1-dev libsodium-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool xclip x11-utils imagemagick zbar-tools trayer xterm
    libx11-dev libxdamage-dev libxfixes-dev libxtst-dev
    qt6-wayland sway wtype wl-clipboard
    fonts-wqy-microhei
    lintian desktop-file-utils appstream appstream-compose librsvg2-bin wmctrl dpkg-dev fakeroot file
    # What the Debian package depends on (installing it in scripts/package
    # must add nothing), and python3 for that check's loopback server.
    xdg-utils python3
    qt6-translations-l10n
    # WebP pictures in the material library.
    qt6-image-formats-plugins
    at-spi2-core python3-pyatspi dbus
    # The WebDAV server the team tests publish to and fetch from.
    apache2 apache2-utils
    # The desktop's keyring (QtKeychain over libsecret), and a Secret Service
    # for its tests.
    qtkeychain-qt6-dev libsecret-1-0 gnome-keyring
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build DIR CMAKE_ARGS... : configure once, then build incrementally. A
# -DNAME=VALUE that the existing configuration holds otherwise is applied.
build() {
    local dir="$1"; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        # A compiler cache, where one is installed, serves every checkout of
        # the tree alike (paths are taken relative to the checkout).
        local launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$ROOT" -B "$dir" "${launcher[@]}" "$@" >/dev/null
    else
        local option name value
        for option in "$@"; do
            [[ "$option" =~ ^-D([A-Za-z_]+)=(.*)$ ]] || continue
            name="${BASH_REMATCH[1]}"; value="${BASH_REMATCH[2]}"
            if ! grep -q "^$name:[A-Z]*=$value\$" "$dir/CMakeCache.txt"; then
                cmake -B "$dir" "$@" >/dev/null
                break
            fi
        done
    fi
    export CCACHE_BASEDIR="$ROOT"
    cmake --build "$dir" --parallel "$(nproc)" "${TARGETS[@]/#/--target=}"
}

# on_exit COMMAND: runs COMMAND when the calling script ends, however it ends
# (an error, Ctrl+C, a kill), before the commands given before it.
EXIT_ACTIONS=()
on_exit() {
    EXIT_ACTIONS+=("$1")
    trap run_exit_actions EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
# run_stoppable COMMAND...: runs COMMAND and returns its status; when the
# script is stopped meanwhile (Ctrl+C, a kill), COMMAND is stopped and waited
# for before the earlier exit actions run (the display it uses).
run_stoppable() {
    "$@" &
    local pid=$!
    on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
    wait "$pid"
}
run_exit_actions() {
    local i
    for ((i = ${#EXIT_ACTIONS[@]} - 1; i >= 0; i--)); do eval "${EXIT_ACTIONS[i]}" || true; done
}

# Starts Xvfb and a small window manager when there is no display, and stops
# them when the calling script ends. Returns once the window manager runs.
ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n=$(( 100 + RANDOM % 800 ))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    on_exit "kill $XVFB_PID 2>/dev/null"
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    on_exit "kill $WM_PID 2>/dev/null"
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
}

# ensure_tray: a system tray (trayer) on the display for as long as the
# calling script runs, so that the program can live hidden in it.
ensure_tray() {
    trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
    local pid=$!
    on_exit "kill $pid 2>/dev/null"
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 &&
            xwininfo -root -tree 2>/dev/null | grep -q '"panel"' && return 0
        sleep 0.05
    done
}
