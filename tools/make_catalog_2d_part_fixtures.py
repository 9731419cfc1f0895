#!/usr/bin/python3
"""Writes the fixtures of the catalog's 2D parts through ezdxf (Debian's python3-ezdxf):

    /usr/bin/python3 tools/make_catalog_2d_part_fixtures.py tests/fixtures/dxf

catalog_2d_part_r2000.dxf: a part as the catalog delivers it, its entities on the numbered
layers "0" to "40" (every layer made) with ezdxf's standard line types (DASHDOT among them) and HIDDEN
and BORDER, as the catalog's drawings carry them: an outline rectangle of four LINEs on "0" (0..40 by
0..20), a screw LINE on "1", a centre LINE on "4", an extreme LINE on "11", a LINE on the
hidden "15", a TEXT "M8" of height 2.5 on "8" and a SOLID (a filled quadrangle) on "2".
catalog_2d_symbol_r2000.dxf: a symbol, one LINE on "0" (0, 0)..(10, 0), no line types of its own.
The files are committed; run this again only to change them.
"""
import os
import sys

import ezdxf


def part():
    doc = ezdxf.new("R2000", setup=["linetypes"])
    doc.linetypes.add("HIDDEN", pattern=[0.375, 0.25, -0.125], description="Hidden __ __ __")
    doc.linetypes.add("BORDER", pattern=[1.75, 0.5, -0.25, 0.5, -0.25, 0.0, -0.25],
                      description="Border __ __ . __ __ .")
    for n in range(1, 41):
        doc.layers.add(str(n))
    msp = doc.modelspace()
    for a, b in [((0, 0), (40, 0)), ((40, 0), (40, 20)), ((40, 20), (0, 20)), ((0, 20), (0, 0))]:
        msp.add_line(a, b, dxfattribs={"layer": "0"})
    msp.add_line((5, 2), (5, 18), dxfattribs={"layer": "1"})
    msp.add_line((-5, 10), (45, 10), dxfattribs={"layer": "4"})
    msp.add_line((0, -4), (40, -4), dxfattribs={"layer": "11"})
    msp.add_line((0, 25), (40, 25), dxfattribs={"layer": "15"})
    msp.add_text("M8", dxfattribs={"layer": "8", "height": 2.5, "insert": (10, 12)})
    msp.add_solid([(20, 2), (30, 2), (20, 8), (30, 8)], dxfattribs={"layer": "2"})
    return doc


def symbol():
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={"layer": "0"})
    return doc


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    part().saveas(os.path.join(out, "catalog_2d_part_r2000.dxf"))
    symbol().saveas(os.path.join(out, "catalog_2d_symbol_r2000.dxf"))


if __name__ == "__main__":
    main()
