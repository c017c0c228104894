#!/usr/bin/env bash
# The layers' rule, checked on the sources: the portable library sees no platform header (also
# not through the machine layer's declarations it includes), and no layer above the platform
# includes a host library's header.
set -u
src=$1/src
status=0
fail() { echo "$1"; status=1; }

while IFS= read -r line; do fail "portable library includes the platform: $line"; done < <(
    grep -Hn '#include "platform/' "$src"/zomra/*.h "$src"/zomra/*.cpp)
# The machine layer's declarations that the portable library includes.
for header in $(grep -ho '#include "ms/[a-z]*\.h"' "$src"/zomra/*.h "$src"/zomra/*.cpp | sort -u | cut -d'"' -f2); do
    while IFS= read -r line; do fail "$header, included by the portable library, includes the platform: $line"; done < <(
        grep -Hn '#include "platform/' "$src/$header")
done
# The machine layer reaches the displays, the host input and the window manager's insides only
# through the platform's calls and platform/extensions.h.
while IFS= read -r line; do fail "machine layer past the platform's calls: $line"; done < <(
    grep -HnE '#include "platform/(display/|automation/|user/(hostinput|wmhost|wincore|wm)\.h)' -r "$src/ms")
while IFS= read -r line; do fail "host header above the platform: $line"; done < <(
    grep -HnE '#include <(SDL|X11/|ft2build|freetype|fontconfig|libav|fluidsynth)' -r "$src/ms" "$src/zomra" "$src/launcher")
exit $status
