#!/bin/sh
# Regenerates skin/art/ from scratch: the contract r2.json, the 46 knob and
# dial layers at @1x and @2x, and the Halvex Audio logo.
#
#   tools/skin-art/render.sh            render into skin/art/
#   tools/skin-art/render.sh --preview  also compose the layers as the editor
#                                       does, into $TMPDIR/skin-preview.png
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
py=/usr/bin/python3

# Debian's numpy and Pillow, for the system python (a pyenv python may come
# first on PATH and lack them).
if ! "$py" -c "import numpy, PIL" >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update
        apt-get install -y python3-numpy python3-pil
    else
        sudo apt-get update
        sudo apt-get install -y python3-numpy python3-pil
    fi
fi

out="$repo/skin/art"
rm -f "$out"/r2.json "$out"/r2_*.png "$out"/halvex_logo.png
"$py" "$here/render_skin.py" --out "$out"

if [ "${1:-}" = "--preview" ]; then
    preview="${TMPDIR:-/tmp}/skin-preview.png"
    "$py" "$here/preview.py" --art "$out" --density 2 "$preview"
    echo "preview: $preview"
fi
