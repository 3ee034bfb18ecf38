#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libasound2-dev libcurl4-openssl-dev libflac-dev libvorbis-dev ladspa-sdk lv2-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils clang libclang-rt-14-dev lilv-utils liblilv-dev sordi
    python3 locales
    openssl curl
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests read numbers under a German locale (decimal comma) to show that typed
# values do not depend on the locale a host sets; generate it (from the locales
# package above) when it is missing.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
    $SUDO localedef -i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias de_DE.UTF-8
fi
