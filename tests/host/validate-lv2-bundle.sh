#!/usr/bin/env bash
# Validates an LV2 bundle's metadata against the LV2 schemas with
# lv2_validate, as LV2 plug-in projects do in their CI. Fails on any error or
# warning. lv2_validate does not quote file names, so the bundle is validated
# from a copy at a path without spaces.
#   validate-lv2-bundle.sh BUNDLE_DIR
set -euo pipefail

bundle=$1
command -v lv2_validate >/dev/null || { echo "lv2_validate is missing (packages lv2-dev and sordi)"; exit 1; }
command -v sord_validate >/dev/null || { echo "sord_validate is missing (package sordi)"; exit 1; }

copy=$(mktemp -d /tmp/morvane-lv2-validate.XXXXXX)
trap 'rm -rf "$copy"' EXIT
cp -R "$bundle/." "$copy/bundle"

mapfile -t files < <(find "$copy/bundle" -name '*.ttl' | sort)
if ((${#files[@]} == 0)); then
    echo "no .ttl files in $bundle"
    exit 1
fi

status=0
output=$(lv2_validate "${files[@]}" 2>&1) || status=$?
echo "$output"
echo "lv2_validate: exit status $status, ${#files[@]} files"

if ((status != 0)) || grep -qE '^(error|warning)|Found [1-9][0-9]* errors' <<<"$output"; then
    echo "FAILED: the bundle's metadata does not validate cleanly"
    exit 1
fi
