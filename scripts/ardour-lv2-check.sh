#!/usr/bin/env bash
# A manual check of the built LV2 in Ardour, run headless as a user's session
# would be: a stereo track with the plug-in inserted, its presets and sidechain
# ports as Ardour sees them, Mode, Ratio and Threshold set from Ardour's
# controls, the session saved, reopened and saved again, and both Ardour's
# controls and the plug-in's own saved state printed.
#
# Needs Debian's ardour package (ardour7-lua); it is not part of the test
# command, which installs no DAW. Runs in a scratch folder with its own HOME.
#   scripts/ardour-lv2-check.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build/release"}
bundle_dir="$build/MorvaneCompressor_artefacts/Release/LV2"
command -v ardour7-lua >/dev/null || { echo "ardour7-lua is missing (apt-get install ardour)"; exit 1; }
[[ -d "$bundle_dir/Morvane Compressor.lv2" ]] || { echo "no LV2 bundle in $bundle_dir; build it first"; exit 1; }

work=$(mktemp -d /tmp/morvane-ardour.XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" LV2_PATH="$bundle_dir"
mkdir -p "$HOME"

uri="https://halvex.audio/plugins/morvane-compressor"

# Ardour's Lua binding has no name for PluginPropertyAutomation; it is the
# value after PluginAutomation.
common="
ARDOUR.config ():set_hide_dummy_backend (false)
AudioEngine:set_backend (\"None (Dummy)\", \"\", \"\")
AudioEngine:start (false)
local propertyType = ARDOUR.AutomationType.PluginAutomation + 1
local function controls (p, fn)
  local a = p:to_automatable ()
  for id = 1, 1000 do
    local ac = a:automation_control (Evoral.Parameter (propertyType, 0, id), false)
    if not ac:isnil () then fn (ac:name ():gsub ('.*:', ''), ac) end
  end
end
local function show (p)
  local line = ''
  controls (p, function (name, ac) line = line .. name .. '=' .. ac:get_value () .. ' ' end)
  print ('  Ardour controls: ' .. line)
end
"

cat >"$work/create.lua" <<EOF
$common
for info in ARDOUR.LuaAPI.list_plugins ():iter () do
  if info.unique_id == "$uri" then
    for pr in info:get_presets (false):iter () do
      print ("preset: " .. pr.label .. (pr.user and " (user preset)" or " (factory preset)"))
    end
  end
end
local s = create_session ("$work/session", "session", 48000)
local track = s:new_audio_track (2, 2, nil, 1, "Mix", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local p = ARDOUR.LuaAPI.new_plugin (s, "$uri", ARDOUR.PluginType.LV2, "")
track:add_processor_by_index (p, 0, nil, true)
local plug = p:to_insert ():plugin (0)
for i = 0, 3 do
  local d = plug:describe_io_port (ARDOUR.DataType ("audio"), true, i)
  print ("input port " .. i .. ": " .. d.name .. ", group " .. d.group_name .. (d.is_sidechain and ", sidechain" or ""))
end
ARDOUR.LuaAPI.usleep (500000)
local wanted = { mode = 3, ratio = 10, threshold = -40 }
controls (p, function (name, ac) if wanted[name] then ac:set_value (wanted[name], PBD.GroupControlDisposition.NoGroup) end end)
ARDOUR.LuaAPI.usleep (1000000)
print ("session saved with Mode Clean (3), Ratio 10, Threshold -40:")
show (p)
s:save_state ("", false, false, false, false, false)
close_session ()
EOF

cat >"$work/reopen.lua" <<EOF
$common
local s = load_session ("$work/session", "session")
ARDOUR.LuaAPI.usleep (1500000)
print ("session reopened:")
for r in s:get_routes ():iter () do
  if not r:nth_plugin (0):isnil () then show (r:nth_plugin (0)) end
end
s:save_state ("", false, false, false, false, false)
close_session ()
EOF

filter() { grep -v -E 'MIDI|MTC|LTC|synth|dispatch|Butler' || true; }
ardour7-lua "$work/create.lua" 2>&1 | filter
ardour7-lua "$work/reopen.lua" 2>&1 | filter

# The plug-in's own state as Ardour saved it after the reopen: JUCE's base64
# of the state chunk, decoded.
state=$(ls -d "$work"/session/plugins/*/state* | sort -V | tail -1)/state.ttl
python3 - "$state" <<'EOF'
import re, sys
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
text = re.search(r'StateString> "([^"]+)"', open(sys.argv[1]).read()).group(1)
size, data = text.split('.', 1)
out = bytearray(int(size))
for i, ch in enumerate(data):
    v = table.index(ch)
    for b in range(6):
        bit = i * 6 + b
        if v >> b & 1 and bit // 8 < len(out):
            out[bit // 8] |= 1 << (bit % 8)
xml = out[8:].decode('utf8', 'replace')
values = dict(re.findall(r'id="(\w+)" value="([^"]*)"', xml))
print("  plug-in state:   " + " ".join(f"{k}={values.get(k)}" for k in ("mode", "ratio", "threshold", "mix")))
EOF
