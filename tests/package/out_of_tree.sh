#!/usr/bin/env bash
# A developer's first steps, done by the test: install the library into a fresh prefix, build two
# of the guide's examples out of the tree against it (CMake and pkg-config, shared and static) and
# run them headless with a session script.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The example's folder and the art its manifest names, as a developer would copy them.
mkdir -p "$work/src/examples" "$work/src/assets/art"
cp -r "$source_dir/examples/pictures" "$source_dir/examples/window" "$work/src/examples/"
cp "$source_dir/assets/art/pic140.gif" "$source_dir/assets/art/pic373.gif" "$work/src/assets/art/"

run() { # <program> <window title>: the program must end by itself once its window is closed
    local script=$work/session.txt
    printf 'wait 10\nshot "%s" shot.png\nclose "%s"\n' "$2" "$2" >"$script"
    env -u DISPLAY -u WAYLAND_DISPLAY ZOMRA_DISPLAY=headless ZOMRA_CLOCK=virtual \
        ZOMRA_SCRIPT="$script" XDG_RUNTIME_DIR="$work" "$1"
    test -s "$work/shot.png"
    rm "$work/shot.png"
}

echo "-- CMake: find_package(ZOMRA), zomra_add_resources()"
cmake -S "$work/src/examples/pictures" -B "$work/b-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/b-cmake" >/dev/null
run "$work/b-cmake/example-pictures" Pictures

echo "-- pkg-config, shared"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
libdir=$(pkg-config --variable=libdir zomra)
# shellcheck disable=SC2046
c++ -std=c++17 -o "$work/window-shared" "$work/src/examples/window/window.cpp" \
    $(pkg-config --cflags --libs zomra) -Wl,-rpath,"$libdir"
run "$work/window-shared" Window

echo "-- pkg-config, static"
# shellcheck disable=SC2046
c++ -std=c++17 -o "$work/window-static" "$work/src/examples/window/window.cpp" \
    $(pkg-config --cflags --libs zomra-static)
if ldd "$work/window-static" | grep -q libzomra; then
    echo "the static program loads the shared library" >&2
    exit 1
fi
# Linked in, the library looks for its modules where it was configured to be installed; this
# prefix is another, so the program is told.
ZOMRA_MODULES=$prefix/lib/zomra run "$work/window-static" Window
echo "out of tree: ok"
