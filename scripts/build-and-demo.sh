#!/usr/bin/env bash
# Installs what the build needs, builds the plug-in in Release, installs the
# LV2 and VST3 into the user's plug-in folders (~/.lv2, ~/.vst3) and renders the
# built-in demo loop through every factory program into out/demo/.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
demo=${MORVANE_DEMO_DIR:-"$root/out/demo"}

release_build MorvaneCompressor_VST3 MorvaneCompressor_LV2 MorvaneCompressor_Standalone morvane-render

artefacts="$release/MorvaneCompressor_artefacts/Release"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/Morvane Compressor.lv2" "$HOME/.vst3/Morvane Compressor.vst3"
cp -R "$artefacts/LV2/Morvane Compressor.lv2" "$HOME/.lv2/"
cp -R "$artefacts/VST3/Morvane Compressor.vst3" "$HOME/.vst3/"
echo "Installed: $HOME/.lv2/Morvane Compressor.lv2"
echo "Installed: $HOME/.vst3/Morvane Compressor.vst3"
echo "Standalone: $artefacts/Standalone/Morvane Compressor"

mkdir -p "$demo"
render="$release/tools/render/morvane-render"
# One WAV per factory program, named after it ("3 - Bass - Tube Warm.wav").
"$render" --list | sed -n 's/^ *\([0-7]\)  \(.*\)$/\1\t\2/p' | while IFS=$'\t' read -r index name; do
    echo "== $index: $name"
    "$render" --program "$index" --output "$demo/$index - $name.wav"
done
echo "Demo renders are in $demo"
