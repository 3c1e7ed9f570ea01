#!/usr/bin/env bash
# Installs every Debian package Reelhand needs to build, test and run.
# Does nothing when all of them are present; uses sudo when not run as root.
set -euo pipefail

# clang builds the libFuzzer targets (make fuzz); libcurl is for the analytics upload and the
# remote configuration; ccache speeds up rebuilds; clang-format-14 checks the code's layout;
# libvorbis encodes the music to Ogg Vorbis in the synthesiser (and decodes it in its tests).
packages=(
  build-essential cmake pkg-config ccache clang clang-14 libclang-rt-14-dev clang-format-14 git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libglm-dev libspdlog-dev libcurl4-openssl-dev
  libsqlite3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
