#!/usr/bin/env bash
# The Debian packages: built from this build, unpacked into a fresh root, and the launcher run
# headless from there, its modules found in the root's own lib/zomra.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -B "$work/packages" >/dev/null)
root=$work/root
for package in tavrel-launcher libzomra1 libzomra-dev; do
    deb=$(ls "$work/packages/${package}"_*.deb)
    dpkg-deb -I "$deb" >/dev/null
    dpkg-deb -x "$deb" "$root"
done
# Every run-time dependency is one of Debian's packages, with the libraries the programs load.
depends_on() { # <package> <needed...>
    local depends
    depends=$(dpkg-deb -f "$work/packages/$1"_*.deb Depends)
    shift
    for needed in "$@"; do
        case "$depends" in *"$needed"*) ;; *) echo "does not depend on $needed: $depends" >&2; exit 1 ;; esac
    done
}
depends_on tavrel-launcher libzomra1
depends_on libzomra1 libsdl2-2.0-0 libfreetype6 libfluidsynth3 fluid-soundfont-gm
depends_on libzomra-dev libzomra1 libsdl2-dev
test -x "$root/usr/bin/tavrel-launcher"
test -f "$root/usr/lib/zomra/wing.so"
test -f "$root/usr/include/zomra/zomra/gamewin.h"

printf 'wait 300\nshot "Tavrel Launcher" shot.png\nclose "Tavrel Launcher"\n' >"$work/session.txt"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u ZOMRA_MODULES ZOMRA_DISPLAY=headless ZOMRA_CLOCK=virtual \
    ZOMRA_SCRIPT="$work/session.txt" ZOMRA_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work" \
    "$root/usr/bin/tavrel-launcher" 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
test "$status" -eq 0
test -s "$work/shot.png"
if grep -qi "wing" "$work/stderr"; then exit 1; fi
echo "deb: ok"
