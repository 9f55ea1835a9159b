#!/usr/bin/env bash
# Builds the Debian package, installs it with apt (as root, or through sudo),
# loads the installed VST3 and LV2 from the system folders in a host, runs the
# installed renderer, then removes the package and checks nothing is left.
# Changes the machine's installed packages: run it where that is fine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh tarnwell-host-info
cmake --build build --target package

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
package=$(ls build/tarnwell-compressor_*.deb)
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for bundle in "/usr/lib/vst3/Tarnwell Compressor.vst3" "/usr/lib/lv2/Tarnwell Compressor.lv2"; do
    HOME="$home" xvfb-run -a build/tarnwell-host-info "$bundle" | grep -E "^(Format|Name|Parameters|Programs):"
done
HOME="$home" tarnwell-render --list-presets | head -3

$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnwell-compressor
for left in "/usr/lib/vst3/Tarnwell Compressor.vst3" "/usr/lib/lv2/Tarnwell Compressor.lv2" \
            /usr/bin/tarnwell-compressor /usr/bin/tarnwell-render; do
    if [ -e "$left" ]; then echo "left behind: $left"; exit 1; fi
done
echo "The package installed, loaded in a host from the system folders and removed cleanly."
