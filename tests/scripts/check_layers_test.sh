#!/usr/bin/env bash
# scripts/check-layers on small source trees of its own: each tree of the
# table must pass or fail as its row says, and a failure must name the files.
set -uo pipefail
check=$(cd "$(dirname "$0")/../../scripts" && pwd)/check-layers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect | the files, each "path:included header" ("path:" for none) | named in the output
cases=(
    "pass|host/a.cpp:host/a.hpp host/a.hpp: host/b.cpp:host/a.hpp|"
    "fail|host/a.hpp:host/b.hpp host/b.hpp:host/a.hpp|host/a"
    "fail|host/a.cpp:host/b.hpp host/b.cpp:host/a.hpp host/a.hpp: host/b.hpp:|host/b"
    "fail|host/a.cpp:host/b.hpp host/b.cpp:host/c.hpp host/c.cpp:host/a.hpp host/a.hpp: host/b.hpp: host/c.hpp:|host/c"
    "fail|host/a.cpp:window/w.hpp window/w.hpp:|includes window/w.hpp"
    "pass|window/w.cpp:host/a.hpp host/a.hpp:|"
)
for i in "${!cases[@]}"; do
    IFS='|' read -r expect files named <<<"${cases[$i]}"
    tree="$scratch/$i"
    mkdir -p "$tree"
    for entry in $files; do
        file=${entry%%:*}
        header=${entry#*:}
        mkdir -p "$tree/$(dirname "$file")"
        : >>"$tree/$file"
        [ -n "$header" ] && echo "#include \"$header\"" >>"$tree/$file"
    done
    output=$("$check" "$tree" 2>&1)
    status=$?
    if { [ "$expect" = pass ] && [ $status -ne 0 ]; } || { [ "$expect" = fail ] && [ $status -eq 0 ]; }; then
        echo "case $i ($files): expected $expect, got status $status"; echo "$output"; failures=1
    elif [ -n "$named" ] && ! grep -qF "$named" <<<"$output"; then
        echo "case $i ($files): the output does not name $named"; echo "$output"; failures=1
    fi
done
[ $failures -eq 0 ] && echo "check-layers: ${#cases[@]} trees as expected"
exit $failures
