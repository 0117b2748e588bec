#!/usr/bin/env bash
# Installs what Kestro needs on Debian 12; quick when all is present.
#   install-deps.sh program   what building and running the program needs (make run)
#   install-deps.sh test      that and what the tests, benchmarks and fuzz replays need (make
#                             test; also without an argument)
# Nothing installed is ever removed: a package whose installation would remove another is
# left out with a line naming what apt wanted to remove. Without a package the program needs
# the script fails; the real-time audio tests skip, saying why, without pulseaudio.
# Uses only shell builtins besides dpkg-query, apt-get, node and npm (its test runs it so).
set -euo pipefail
mode=${1:-test}
if [ "$mode" != program ] && [ "$mode" != test ]; then
    echo "usage: $0 program|test" >&2
    exit 2
fi
here=${BASH_SOURCE[0]%/*}
[ "$here" = "${BASH_SOURCE[0]}" ] && here=.
root=$(cd "$here/.." && pwd)

program_packages=(cmake g++ make pkg-config qt6-base-dev libfftw3-dev portaudio19-dev
                  libasound2-dev)
# pulseaudio runs the private sound servers of the real-time audio tests; on a PipeWire
# desktop it would replace pipewire-pulse, so it is left out there and those tests skip.
test_packages=(libgtest-dev libbenchmark-dev clang-format minimodem sox pulseaudio
               pulseaudio-utils libasound2-plugins alsa-utils locales python3)
# Node reads the contact log back with an independent ADIF parser. A node that came with its
# own npm is kept; otherwise Debian's two packages.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    test_packages+=(nodejs npm)
fi
packages=("${program_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}
needed_by_program() {
    local p
    for p in "${program_packages[@]}"; do
        [ "$p" = "$1" ] && return 0
    done
    return 1
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$EUID" -ne 0 ] && sudo="sudo"
    echo "Missing: ${missing[*]}"
    $sudo apt-get update
    # Each package is tried alone in apt's simulation; its Remv lines are what it would remove.
    wanted=()
    refused=0
    for p in "${missing[@]}"; do
        plan=$(apt-get install -s --no-install-recommends "$p" 2>&1) || {
            echo "$plan" >&2
            echo "apt-get cannot install $p" >&2
            exit 1
        }
        removes=()
        while read -r action name _; do
            [ "$action" = Remv ] && removes+=("$name")
        done <<<"$plan"
        if [ ${#removes[@]} -eq 0 ]; then
            wanted+=("$p")
        elif needed_by_program "$p"; then
            echo "Not installing $p, which Kestro needs: apt would remove ${removes[*]}" >&2
            refused=1
        else
            echo "Leaving out $p (only tests use it): apt would remove ${removes[*]}"
        fi
    done
    [ "$refused" -eq 0 ] || exit 1
    if [ ${#wanted[@]} -gt 0 ]; then
        echo "Installing: ${wanted[*]}"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
            --no-remove "${wanted[@]}"
    fi
fi
[ "$mode" = test ] || exit 0

# The ADIF parser, at the version the lock file names.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "No node and npm: the contact log is not read back by the ADIF parser"
    exit 0
fi
adif="$root/tests/adif"
want=$(node -p "require('$adif/package-lock.json').packages['node_modules/adif-parser-ts'].version")
have=$(node -p "try { require('$adif/node_modules/adif-parser-ts/package.json').version } catch (e) { '' }")
if [ "$want" != "$have" ]; then
    (cd "$adif" && npm ci --no-audit --no-fund)
fi
