# Shared by scripts/run and scripts/test: installs what is missing, builds,
# and provides an X display when there is none.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian 12 packages the program, its tests and its benchmarks need.
PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-webengine-dev libqt6webenginewidgets6 qt6-webengine-dev-tools libgl-dev
    libcurl4-openssl-dev libqrencode-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool xclip x11-utils imagemagick zbar-tools
    fonts-wqy-microhei
    qt6-translations-l10n
    at-spi2-core python3-pyatspi dbus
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

# build DIR CMAKE_ARGS... : configure once, then build incrementally.
build() {
    local dir="$1"; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        # A compiler cache, where one is installed, serves every checkout of
        # the tree alike (paths are taken relative to the checkout).
        local launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$ROOT" -B "$dir" "${launcher[@]}" "$@" >/dev/null
    fi
    export CCACHE_BASEDIR="$ROOT"
    cmake --build "$dir" --parallel "$(nproc)" "${TARGETS[@]/#/--target=}"
}

# Starts Xvfb and a small window manager when there is no display, and stops
# them when the calling script ends.
ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n=$(( 90 + RANDOM % 400 ))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    trap 'kill $WM_PID $XVFB_PID 2>/dev/null || true' EXIT
    sleep 0.5
}
