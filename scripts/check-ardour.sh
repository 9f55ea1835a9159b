#!/usr/bin/env bash
# Proof in a real DAW: installs Debian's Ardour if missing, installs the built
# plug-in into a temporary home, and lets Ardour's headless Lua interpreter
# load both formats on a track, list their presets, play a sine through them
# and report level and latency (scripts/ardour-check.lua).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

if ! command -v ardour7-lua > /dev/null; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ardour
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" cmake --install build --prefix "$home" > /dev/null
LD_LIBRARY_PATH=/usr/lib/ardour7 HOME="$home" \
    /usr/lib/ardour7/ardour-vst3-scanner -f "$home/.vst3/Tarnwell Compressor.vst3" > /dev/null
HOME="$home" timeout 300 ardour7-lua scripts/ardour-check.lua "$home/session" 2>&1 \
    | grep -E "^(input|listed|LV2|VST3|  )"
