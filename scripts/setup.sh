#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when any is missing. As root it runs apt-get;
# otherwise it prints the one command to run and fails.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # libraries
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libfontconfig-dev zlib1g-dev libpng-dev libgif-dev
  libx11-dev libxext-dev
  # multimedia: video through FFmpeg, MIDI through FluidSynth with a General MIDI SoundFont
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libswresample-dev
  libfluidsynth-dev fluid-soundfont-gm
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
  # the real display under window managers of the desktop, and what tells a window's icon
  openbox icewm x11-utils
  # packages and the API reference
  dpkg-dev file doxygen
  # reference encoders and decoders of pictures and animations
  netpbm imagemagick
  # the sprite benchmark's anchor
  liballegro4-dev
  # the media the tests make: WAV with SoX, clips with ffmpeg
  sox ffmpeg
  # the faces behind "Arial", "Times New Roman" and "System"
  fonts-liberation fonts-dejavu-core fontconfig
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: missing packages; run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
