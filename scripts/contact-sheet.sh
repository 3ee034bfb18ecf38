#!/usr/bin/env bash
# Builds morvane-contact-sheet and renders the skin's contact sheet into
# docs/skin-contact-sheet.png (or the path given as the first argument): every
# knob size at five positions, resting and hovered, in the four mode lights, at
# one and two device pixels per point, plus knob states and lit words.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MORVANE_BUILD_DIR:-"$root/build"}/contact-sheet
output=${1:-"$root/docs/skin-contact-sheet.png"}

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j2 --target morvane-contact-sheet

# Fonts and images need JUCE's GUI side, which needs an X display.
if [[ -n "${DISPLAY:-}" ]]; then
    "$build/tools/contact-sheet/morvane-contact-sheet" "$output"
else
    xvfb-run -a "$build/tools/contact-sheet/morvane-contact-sheet" "$output"
fi
