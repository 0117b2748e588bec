#!/usr/bin/env bash
# Installs what building and testing Kestro needs on Debian 12; quick when all is present.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libfftw3-dev portaudio19-dev libasound2-dev
          libgtest-dev libbenchmark-dev clang-format minimodem sox pulseaudio pulseaudio-utils
          libasound2-plugins alsa-utils locales)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
