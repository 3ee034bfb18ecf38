#!/usr/bin/env bash
# Builds the Release editor CPU benchmark and runs it under Xvfb with the
# software renderer: the message thread's CPU time over ten seconds with the
# editor open at its opening size, animating with audio and at rest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
release_build morvane_editor_cpu
xvfb-run -a -s "-screen 0 1920x1080x24" "$release/bench/morvane_editor_cpu" "$@"
