"""The skin contract r2.json: the geometry every layer is registered to.

The knob and dial renderers read their geometry from the same table, so the
pixels and the contract cannot drift apart. The numbers are written exactly
as the runtime expects them (Python's shortest round-trip float form)."""

import json
import os
import re

LOOK = "r2"

# Knob geometry: px is the skirt diameter, capR the radius of the top face,
# knurl the number of ridges around the skirt. The knob's height is 0.3 px;
# seen tilted, its top face centre (capCentre) sits height * sin(16 deg)
# above the centre of its footprint (centre).
KNOBS = [
    # name, frame, centre, capCentre, skirtR, px, capR, knurl
    ("knob_hero", (132, 132), (66, 66.00006294250488), (66, 58.72323274612427),
     44, 88, 35.2, 39),
    ("knob_secondary", (96, 96), (48, 48.000060081481934), (48, 42.70782279968262),
     32, 64, 25.6, 29),
    ("knob_small", (57, 57), (28.499999999999996, 28.500061154365536),
     (28.499999999999996, 25.357793569564816), 19, 38, 15.200000000000001, 18),
]

# Dial geometry: px is the diameter of the knob the dial surrounds, rb the
# radius of the base ring, marks the number of scale marks over the travel
# of +-travel degrees.
DIALS = [
    # name, frame, centre, px, rb, marks
    ("dial_hero", (132, 132), (66, 66.00006294250488), 88, 53.5, 50),
    ("dial_secondary", (96, 96), (48, 48.000060081481934), 64, 40.0, 30),
]

TILT = -16
TRAVEL = 144.0
RENDER_SCALE = 4.0

KNOB_LAYERS = ["body", "env", "light", "ptr_dark", "ptr_idle"]
DIAL_LAYERS = ["base", "hi", "light", "shade"]

# The runtime embeds the contract as a resource of exactly this many bytes.
CONTRACT_BYTES = 1536


def contract_document():
    """The contract as a Python object, keys in the order they are written."""
    assets = {}
    for name, frame, centre, cap, skirt, px, cap_r, knurl in KNOBS:
        assets[name] = {
            "frame": list(frame), "centre": list(centre), "capCentre": list(cap),
            "skirtR": skirt, "tilt": TILT, "px": px, "capR": cap_r,
            "pointer": "inlay", "light": True, "env": True, "knurl": knurl,
            "renderScale": RENDER_SCALE,
        }
    for name, frame, centre, px, rb, marks in DIALS:
        assets[name] = {
            "frame": list(frame), "centre": list(centre), "tilt": TILT, "px": px,
            "rb": rb, "travel": TRAVEL, "marks": marks, "renderScale": RENDER_SCALE,
        }
    return {"look": LOOK, "assets": assets}


def contract_text():
    """Two-space indented JSON with each array on one line."""
    text = json.dumps(contract_document(), indent=2)
    text = re.sub(r"\[\s+([^\]]*?)\s+\]",
                  lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    return text + "\n"


def padded_contract_text():
    """The contract padded with trailing whitespace to CONTRACT_BYTES. JSON
    allows whitespace after the top-level value, so the document parses the
    same; the fixed size is what the embedding expects."""
    text = contract_text()
    size = len(text.encode("utf-8"))
    if size > CONTRACT_BYTES:
        raise ValueError("contract is %d bytes, more than %d" % (size, CONTRACT_BYTES))
    return text + " " * (CONTRACT_BYTES - size - 1) + "\n" if size < CONTRACT_BYTES else text


def write_contract(out_dir):
    text = padded_contract_text()
    data = text.encode("utf-8")
    assert len(data) == CONTRACT_BYTES
    parsed = json.loads(text)
    assert list(parsed["assets"].keys()) == [k[0] for k in KNOBS] + [d[0] for d in DIALS]
    path = os.path.join(out_dir, LOOK + ".json")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return path
