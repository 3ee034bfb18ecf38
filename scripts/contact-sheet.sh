#!/usr/bin/env bash
# Builds morvane-contact-sheet and renders the skin's contact sheet into
# docs/skin-contact-sheet.png (or the path given as the first argument): every
# knob size at five positions, resting and hovered, in the four mode lights, at
# one and two device pixels per point, plus knob states and lit words.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
output=${1:-"$root/docs/skin-contact-sheet.png"}

release_build morvane-contact-sheet

# Fonts and images need JUCE's GUI side, which needs an X display.
if [[ -n "${DISPLAY:-}" ]]; then
    "$release/tools/contact-sheet/morvane-contact-sheet" "$output"
else
    xvfb-run -a "$release/tools/contact-sheet/morvane-contact-sheet" "$output"
fi
