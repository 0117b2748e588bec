#!/usr/bin/env bash
# Installs what building and testing Kestro needs on Debian 12; quick when all is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
packages=(cmake g++ make pkg-config qt6-base-dev libfftw3-dev portaudio19-dev libasound2-dev
          libgtest-dev libbenchmark-dev clang-format minimodem sox pulseaudio pulseaudio-utils
          libasound2-plugins alsa-utils locales python3)
# Node reads the contact log back with an independent ADIF parser. A node that came with its
# own npm is kept; otherwise Debian's two packages.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The ADIF parser, at the version the lock file names.
adif="$root/tests/adif"
want=$(node -p "require('$adif/package-lock.json').packages['node_modules/adif-parser-ts'].version")
have=$(node -p "try { require('$adif/node_modules/adif-parser-ts/package.json').version } catch (e) { '' }")
if [ "$want" != "$have" ]; then
    (cd "$adif" && npm ci --no-audit --no-fund)
fi
