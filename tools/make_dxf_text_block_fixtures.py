#!/usr/bin/python3
"""Writes the DXF drawings of texts, block references with attributes and hatches that the
drawing import's suite and its roads read as files of another program, through ezdxf (Debian's
python3-ezdxf, 0.18), as R2000 (texts in the code page, other characters as \\U+ escapes) and as
R2018 (texts in UTF-8):

    /usr/bin/python3 tools/make_dxf_text_block_fixtures.py tests/fixtures/dxf

The drawing, in millimetres: a TEXT "Ø20%%p0.1" in red, an underlined TEXT "%%uTitle%%u", an
MTEXT "{\\fArial|b0|i0;MTEXT 45%%d}" of height 5 at (5, 55) turned by 30 degrees; a block "Bolt"
(a circle of radius 5 and a line through its centre, two attribute definitions SIZE and LEN);
two references of it with their attributes, the second scaled 2 and turned 90 degrees; a
rectangle (70, 5) to (110, 25) of four lines hatched by a user pattern of rows 4 apart at 0
degrees, and a solid-filled square beside it. The files are committed; run this again only to
change them.

tilted_texts_r2000.dxf (inches): four TEXTs "A" of height 0.25 on their own planes, each placed
by its extrusion, its insertion point in the plane's object coordinates and its rotation there:
a plane tilted 40 degrees about X, the same plane turned 90 degrees, the side plane (extrusion
X) and the plane seen from below (extrusion -Z); and an ATTRIB on the tilted plane.
"""
import os
import sys

import ezdxf


def build(version):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Texts", color=1)
    doc.layers.add("Parts", color=3)
    bolt = doc.blocks.new("Bolt", base_point=(0, 0))
    bolt.add_circle((0, 0), 5)
    bolt.add_line((-5, 0), (5, 0))
    bolt.add_attdef("SIZE", (6, 2), dxfattribs={"height": 3, "prompt": "Size?"})
    bolt.add_attdef("LEN", (6, -3), dxfattribs={"height": 3, "prompt": "Length?"})

    msp = doc.modelspace()
    msp.add_text("Ø20%%p0.1", dxfattribs={"insert": (5, 80), "height": 6, "layer": "Texts"})
    msp.add_text("%%uTitle%%u", dxfattribs={"insert": (60, 80), "height": 6})
    msp.add_mtext("{\\fArial|b0|i0;MTEXT 45%%d}",
                  dxfattribs={"insert": (5, 55), "char_height": 5, "rotation": 30})
    first = msp.add_blockref("Bolt", (20, 40), dxfattribs={"layer": "Parts"})
    first.add_attrib("SIZE", "M6", (26, 42), dxfattribs={"height": 3})
    first.add_attrib("LEN", "20", (26, 37), dxfattribs={"height": 3})
    second = msp.add_blockref("Bolt", (50, 40),
                              dxfattribs={"layer": "Parts", "xscale": 2, "yscale": 2, "rotation": 90})
    second.add_attrib("SIZE", "M8", (46, 52), dxfattribs={"height": 3})
    second.add_attrib("LEN", "30", (51, 52), dxfattribs={"height": 3})

    corners = [(70, 5), (110, 5), (110, 25), (70, 25)]
    for a, b in zip(corners, corners[1:] + corners[:1]):
        msp.add_line(a, b)
    hatch = msp.add_hatch(color=5)
    hatch.set_pattern_fill("_USER", color=5, pattern_type=0,
                           definition=[[0.0, (0.0, 0.0), (0.0, 4.0), []]])
    hatch.paths.add_polyline_path(corners, is_closed=True)
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(80, 40), (100, 40), (100, 60), (80, 60)], is_closed=True)
    return doc


TILTED_TEXTS = [
    # (world insertion point, extrusion, rotation in degrees)
    ((2, 1, 3), (0, -0.6427876096865393, 0.766044443118978), 0),
    ((-1, 4, 2), (0, -0.6427876096865393, 0.766044443118978), 90),
    ((0, 3, 1), (1, 0, 0), 0),
    ((3, -2, -1), (0, 0, -1), 30),
]


def build_tilted():
    from ezdxf.math import OCS
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 1
    msp = doc.modelspace()
    for at, extrusion, rotation in TILTED_TEXTS:
        ocs = OCS(extrusion)
        msp.add_text("A", dxfattribs={"insert": ocs.from_wcs(at), "height": 0.25,
                                      "rotation": rotation, "extrusion": extrusion})
    block = doc.blocks.new("Tag", base_point=(0, 0))
    block.add_line((0, 0), (1, 0))
    block.add_attdef("NAME", (0, 0.5), dxfattribs={"height": 0.25})
    reference = msp.add_blockref("Tag", (5, 5, 0))
    at, extrusion, rotation = TILTED_TEXTS[0]
    reference.add_attrib("NAME", "B", OCS(extrusion).from_wcs((5, 6, 1)),
                         dxfattribs={"height": 0.25, "extrusion": extrusion})
    return doc


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/dxf"
    for version in ("R2000", "R2018"):
        build(version).saveas(os.path.join(out, "texts_blocks_%s.dxf" % version.lower()))
    build_tilted().saveas(os.path.join(out, "tilted_texts_r2000.dxf"))


if __name__ == "__main__":
    main()
