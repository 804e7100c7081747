#!/usr/bin/env bash
# install_check.sh BUILD_DIR: installs the built program into an empty prefix,
# checks what lands where (named after the package, talvano-toolbox: Debian
# has another package whose command is toolbox), then starts the installed
# program through its link in bin/ and closes it: as its folder can be
# written, its settings file must appear beside the real executable, not
# beside the link and not in the working folder.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

name=talvano-toolbox
link="$prefix/bin/$name"
program="$(readlink -f "$link")"
folder="$(dirname "$program")"
fail() { echo "install check: $*" >&2; exit 1; }
[ -L "$link" ] || fail "bin/$name is not a link"
[ ! -e "$prefix/bin/toolbox" ] || fail "bin/toolbox installed"
[ -x "$program" ] || fail "the link does not lead to the program ($program)"
case "$folder" in "$prefix"/lib*/"$name") ;; *) fail "program folder is $folder" ;; esac
[ -f "$folder/libtoolbox_webview.so" ] || fail "no web view module beside the program"
! ldd "$program" | grep -q WebEngine || fail "the program links the web engine"
[ -x "$folder/toolbox-fetch" ] || fail "no fetch helper beside the program"
! ldd "$program" | grep -q libcurl || fail "the program links libcurl"
id=example.talvano.toolbox
[ -f "$prefix/share/applications/$id.desktop" ] || fail "no desktop entry"
grep -qx "Exec=$name" "$prefix/share/applications/$id.desktop" || fail "desktop entry Exec"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no AppStream data"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}px icon"
done
for manual in man1 zh_CN/man1; do
    [ -f "$prefix/share/man/$manual/$name.1.gz" ] || fail "no manual page $manual/$name.1.gz"
done
[ ! -e "$prefix/share/man/man1/toolbox.1.gz" ] || fail "toolbox.1.gz installed"

cd "$prefix"
"$link" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || fail "no window"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

# GBK bytes of "[配置]" CR LF "优惠代码=" CR LF.
expected=$(printf '[\xc5\xe4\xd6\xc3]\r\n\xd3\xc5\xbb\xdd\xb4\xfa\xc2\xeb=\r\n' | od -An -tx1)
[ -f "$folder/配置.ini" ] || fail "no settings file beside the program"
[ "$(od -An -tx1 "$folder/配置.ini")" = "$expected" ] || fail "settings file content"
[ ! -e "$prefix/bin/配置.ini" ] && [ ! -e "$prefix/配置.ini" ] || fail "settings file in the wrong place"
echo "install check: program, desktop entry, AppStream data, icons and settings file in place"
