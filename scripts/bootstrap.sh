#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only when missing), then
# configures and builds into ./build: the given targets, or the plug-in and
# its tools when none are given. Used by test.sh and run.sh.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
    juce-modules-source cmake ninja-build g++ pkg-config ccache
    libgtest-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    # the LV2 standard's own validator
    lv2-dev sordi
    # run-time libraries of ../shared/tools/pluginval, the plug-in validator
    libasound2 libfreetype6 libflac12 libvorbis0a libvorbisenc2 libvorbisfile3 libogg0
    libpng16-16 libjpeg62-turbo libbrotli1 zlib1g
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A build folder keeps the generator it was first configured with.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release

targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
