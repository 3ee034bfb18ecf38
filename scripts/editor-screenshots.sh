#!/usr/bin/env bash
# Builds morvane-editor-shots and renders the editor with the real processor
# into docs/screenshots/ (or the folder given as the first argument):
# editor-fet.png, editor-opto.png, editor-tube.png and editor-clean.png at the
# opening size with a signal running (live gain reduction and its history),
# editor-clean-largest.png at the largest size, editor-bypassed.png,
# editor-shortcuts.png with the shortcut sheet open, editor-threshold-drag.png
# during a drag of the threshold line, and editor-update-chip.png and
# editor-update-notice.png with a newer version announced (from a settings file
# in a temporary folder; nothing is asked of the network and the user's
# settings are left alone).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
output=${1:-"$root/docs/screenshots"}

release_build morvane-editor-shots

# The editor is put on a screen, as in a host, so it needs an X display.
if [[ -n "${DISPLAY:-}" ]]; then
    "$release/tools/editor-shots/morvane-editor-shots" "$output"
else
    xvfb-run -a -s "-screen 0 1920x1080x24" "$release/tools/editor-shots/morvane-editor-shots" "$output"
fi
