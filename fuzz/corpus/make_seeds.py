#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs: a few small files per target in
fuzz/corpus/<target>/, each a well-formed example of what the reader reads
(tiny PNG and JPEG pictures, a bitmap font, a particle definition, an atlas
and a skeleton), from which the fuzzer's mutations start. The files are made
here, not taken from elsewhere; run it again to remake them."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


# --- PNG --------------------------------------------------------------------
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


put("image_png", "rgba-2x2.png", png(2, 2, 8, 6, [b"\xff\x00\x00\xff\x00\xff\x00\x80", b"\x00\x00\xff\x00\xff\xff\xff\xff"]))
put("image_png", "grey-3x1.png", png(3, 1, 8, 0, [b"\x00\x80\xff"]))
put("image_png", "palette-trns-2x1.png",
    png(2, 1, 8, 3, [b"\x00\x01"], chunk(b"PLTE", b"\xff\x00\x00\x00\x00\xff") + chunk(b"tRNS", b"\x40")))
put("image_png", "rgb16-1x1.png", png(1, 1, 16, 2, [b"\x12\x34\x56\x78\x9a\xbc"]))
put("image_png", "grey-alpha-1x2.png", png(1, 2, 8, 4, [b"\x10\x20", b"\x30\x40"]))
# Adam7: a 3x3 grey picture's passes 1, 4, 5, 6 (two rows) and 7 hold pixels.
put("image_png", "adam7-grey-3x3.png",
    png(3, 3, 8, 0, [b"\x01", b"\x02", b"\x03\x04", b"\x05", b"\x06", b"\x07\x08\x09"], interlace=1))


# --- JPEG -------------------------------------------------------------------
def segment(marker, body):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body


def jpeg(width, height, components, blocks, progressive=False):
    """A baseline picture of flat grey: every block has a DC difference of
    category 0 and an end of block, each coded by a one-bit Huffman code."""
    out = b"\xff\xd8"
    out += segment(0xDB, b"\x00" + bytes([1] * 64))
    comps = b"".join(bytes([i + 1, sampling, 0]) for i, sampling in enumerate(components))
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, len(components)) + comps)
    one_code = bytes([1] + [0] * 15) + b"\x00"
    out += segment(0xC4, b"\x00" + one_code)  # DC table 0: category 0
    out += segment(0xC4, b"\x10" + one_code)  # AC table 0: end of block
    scan = struct.pack(">B", len(components)) + b"".join(bytes([i + 1, 0x00]) for i in range(len(components)))
    out += segment(0xDA, scan + b"\x00\x3f\x00")
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return out + data.replace(b"\xff", b"\xff\x00") + b"\xff\xd9"


put("image_jpeg", "grey-8x8.jpg", jpeg(8, 8, [0x11], 1))
put("image_jpeg", "colour-420-16x16.jpg", jpeg(16, 16, [0x22, 0x11, 0x11], 6))
put("image_jpeg", "colour-444-8x8.jpg", jpeg(8, 8, [0x11, 0x11, 0x11], 3))

# --- bitmap font ----------------------------------------------------------------
put("fnt_reader", "two-letters.fnt", """info face="Seed" size=24 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=28 base=22 scaleW=64 scaleH=64 pages=2 packed=0
page id=0 file="seed_0.png"
page id=1 file="seed_1.png"
chars count=3
char id=65 x=0 y=0 width=12 height=16 xoffset=0 yoffset=6 xadvance=13 page=0 chnl=15
char id=66 x=14 y=0 width=11 height=16 xoffset=1 yoffset=6 xadvance=12 page=0 chnl=15
char id=233 x=0 y=20 width=10 height=20 xoffset=0 yoffset=2 xadvance=11 page=1 chnl=15
kernings count=2
kerning first=65 second=66 amount=-1
kerning first=66 second=65 amount=2
""")

# --- particle definition ----------------------------------------------------------
def plist(entries):
    body = ""
    for key, kind, value in entries:
        body += f"    <key>{key}</key>\n    <{kind}>{value}</{kind}>\n" if kind else f"    <key>{key}</key>\n    <{value}/>\n"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n' + body +
            "</dict>\n</plist>\n")


common = [("maxParticles", "integer", "24"), ("duration", "real", "0.5"), ("particleLifespan", "real", "0.8"),
          ("particleLifespanVariance", "real", "0.2"), ("startParticleSize", "real", "16"),
          ("finishParticleSize", "real", "-1"), ("startColorRed", "real", "1"), ("startColorAlpha", "real", "1"),
          ("finishColorGreen", "real", "0.5"), ("blendFuncSource", "integer", "770"),
          ("blendFuncDestination", "integer", "1"), ("textureFileName", "string", "spark.png")]
put("plist_reader", "gravity.plist", plist(common + [
    ("emitterType", "integer", "0"), ("gravityx", "real", "0"), ("gravityy", "real", "-40"), ("speed", "real", "90"),
    ("angle", "real", "90"), ("angleVariance", "real", "30"), ("radialAcceleration", "real", "5"),
    ("rotationIsDir", None, "true")]))
put("plist_reader", "radius.plist", plist(common + [
    ("emitterType", "integer", "1"), ("maxRadius", "real", "60"), ("minRadius", "real", "4"),
    ("rotatePerSecond", "real", "180"), ("yCoordFlipped", "integer", "-1")]))
put("plist_reader", "nested.plist", '<?xml version="1.0"?>\n<plist version="1.0"><dict><key>list</key><array>'
    '<integer>1</integer><real>2.5</real><string>three</string><data>AAEC</data><dict><key>x</key><false/></dict>'
    '</array></dict></plist>\n')

# --- atlas and skeleton -------------------------------------------------------------
put("skeleton_atlas", "two-pages.atlas", """
dino.png
size: 128, 64
format: RGBA8888
filter: Linear, Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 40, 30
  orig: 44, 32
  offset: 2, 1
  index: -1
leg
  rotate: true
  xy: 50, 2
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: 3

dino2.png
size: 32, 32
format: RGBA8888
filter: Nearest, Nearest
repeat: xy
eye
  rotate: 90
  xy: 0, 0
  size: 8, 8
  split: 1, 1, 1, 1
  pad: 0, 0, 0, 0
  orig: 8, 8
  offset: 0, 0
  index: -1
""")

put("skeleton_json", "dino.json", """{
"skeleton": {"spine": "3.8.99", "width": 120, "height": 90},
"bones": [
  {"name": "root"},
  {"name": "body", "parent": "root", "y": 40, "rotation": 5},
  {"name": "leg", "parent": "body", "x": 10, "y": -20, "length": 25, "rotation": -90},
  {"name": "foot", "parent": "leg", "x": 25, "scaleX": 0.9},
  {"name": "target", "parent": "root", "x": 12, "y": 2}
],
"slots": [
  {"name": "Body", "bone": "body", "attachment": "body", "color": "ffffffff"},
  {"name": "Leg", "bone": "leg", "attachment": "leg", "blend": "additive"},
  {"name": "Shadow", "bone": "root", "attachment": "shadow"}
],
"ik": [{"name": "reach", "bones": ["leg", "foot"], "target": "target", "mix": 0.8, "bendPositive": false}],
"skins": {
  "default": {
    "Body": {"body": {"x": 2, "y": 1, "width": 44, "height": 32}},
    "Leg": {"leg": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 2, 3, 0],
                    "vertices": [0, -5, 25, -5, 25, 5, 0, 5], "hull": 4, "width": 20, "height": 10}},
    "Shadow": {"shadow": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 20, 0, 10, 8]}}
  }
},
"events": {"step": {"int": 1, "string": "thud"}},
"animations": {
  "Walk": {
    "bones": {
      "body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 8, "curve": "stepped"}, {"time": 1, "angle": 0}],
               "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 30, "y": 0, "curve": [0.25, 0, 0.75, 1]}]},
      "foot": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.2, "y": 0.8}]}
    },
    "slots": {"Body": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ff8080c0"}],
                       "attachment": [{"time": 0.5, "name": null}, {"time": 0.9, "name": "body"}]}},
    "ik": {"reach": [{"time": 0, "mix": 1}, {"time": 1, "mix": 0.2}]},
    "deform": {"default": {"Leg": {"leg": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [1, 1, 2, 2]}]}}},
    "drawOrder": [{"time": 0.5, "offsets": [{"slot": "Shadow", "offset": -2}]}],
    "events": [{"time": 0.25, "name": "step"}]
  },
  "Idle": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 0}]}}}
}
}
""")
