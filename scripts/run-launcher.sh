#!/usr/bin/env bash
# Starts the launcher: in a real window when there is a display, else as a short headless session
# that plays the intro under the virtual clock and writes a screenshot.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
launcher="$build/bin/tavrel-launcher"
if [ ! -x "$launcher" ]; then
  echo "run-launcher: $launcher is not built" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec env ZOMRA_DISPLAY=sdl "$launcher"
fi

# The script's files are taken relative to its own folder, so a copy in the build folder puts the
# screenshot there.
cp "$here/launcher-session.txt" "$build/launcher-session.txt"
shot="$(cd "$build" && pwd)/launcher.png"
rm -f "$shot"
status=0
ZOMRA_DISPLAY=headless ZOMRA_CLOCK=virtual ZOMRA_SCRIPT="$build/launcher-session.txt" \
  "$launcher" 2>"$build/launcher-session.log" || status=$?
# Status 3 with "script ended" is how a headless session ends once its script has run out.
if [ "$status" -ne 3 ] || [ ! -f "$shot" ]; then
  echo "run-launcher: the headless session failed (status $status):" >&2
  cat "$build/launcher-session.log" >&2
  exit 1
fi
echo "No display: played the intro headless; the screenshot is $shot"
