#!/usr/bin/env bash
# Starts the standalone application, waits for its window to show the editor at
# its opening size (1000 x 640 plus the window's own bar), then asks it to quit
# the way a terminal's Ctrl-C does and expects a clean exit with nothing on
# stderr. Its settings go to a throw-away home folder.
set -uo pipefail

app=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
errors="$home/stderr.txt"

HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" > /dev/null 2> "$errors" &
pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xwininfo -root -tree 2> /dev/null | grep '"Morvane Compressor"' | head -1)
    [[ -n "$window" ]] && break
    if ! kill -0 "$pid" 2> /dev/null; then
        echo "the application ended before showing its window"
        cat "$errors"
        exit 1
    fi
    sleep 0.1
done

if [[ -z "$window" ]]; then
    echo "no window named Morvane Compressor appeared"
    kill -KILL "$pid"
    exit 1
fi

# The window is mapped before the editor sizes it (at 128 x 128 at first, and
# for a while in a slow sanitized build): read its size again until it holds the
# editor or ten seconds have passed, then let it run and paint before quitting.
width=0
height=0
for _ in $(seq 1 100); do
    window=$(xwininfo -root -tree 2> /dev/null | grep '"Morvane Compressor"' | head -1)
    size=$(sed -E 's/.* ([0-9]+)x([0-9]+)\+.*/\1 \2/' <<< "$window")
    read -r width height <<< "$size"
    ((width >= 1000 && height >= 640)) && break
    sleep 0.1
done
sleep 2
echo "window: $window"

if ((width < 1000 || height < 640)); then
    echo "the window ($width x $height) is smaller than the editor's opening size"
    kill -KILL "$pid"
    exit 1
fi

kill -INT "$pid"
status=0
wait "$pid" || status=$?

if ((status != 0)); then
    echo "the application exited with status $status"
    cat "$errors"
    exit 1
fi

if [[ -s "$errors" ]]; then
    echo "the application wrote to stderr:"
    cat "$errors"
    exit 1
fi

echo "opened the editor and quit cleanly"
