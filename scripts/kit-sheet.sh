#!/usr/bin/env bash
# Builds morvane-kit-sheet and renders the interface kit's widgets into
# docs/kit/ (or the folder given as the first argument): a meter frame by
# frame, both word rows in the four mode lights, the shortcut sheet and
# tooltip bubbles.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
output=${1:-"$root/docs/kit"}

release_build morvane-kit-sheet

# Fonts and images need JUCE's GUI side, which needs an X display.
if [[ -n "${DISPLAY:-}" ]]; then
    "$release/tools/kit-sheet/morvane-kit-sheet" "$output"
else
    xvfb-run -a "$release/tools/kit-sheet/morvane-kit-sheet" "$output"
fi
