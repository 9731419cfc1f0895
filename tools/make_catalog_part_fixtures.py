#!/usr/bin/python3
"""Writes the catalog-part fixtures through ezdxf (Debian's python3-ezdxf, 0.18):

    /usr/bin/python3 tools/make_catalog_part_fixtures.py tests/fixtures/dxf

catalog_bolt_r2000.dxf: the outline of a bolt (a closed LWPOLYLINE of six vertices, one corner
rounded by a bulge), a hole CIRCLE, a centre LINE with line type DASHED on layer "Center"
(colour 1, off), a block "HEAD" (a CIRCLE and an ATTDEF with an empty default) inserted twice, a
HATCH of the outline, a TEXT "%%c12" and an MTEXT "\\A1;M12", two 3DFACEs on layer "0" in a row,
a 2D POLYLINE of four bulged vertices closed with constant width 0.5, a SPLINE of three
control points and a LINE of thickness 2 on a frozen layer "Hidden". The files are committed;
run this again only to change them.
"""
import os
import sys

import ezdxf


def bolt():
    doc = ezdxf.new("R2000")
    doc.linetypes.add("DASHED", pattern=[0.75, 0.5, -0.25], description="Dashed __ __ __")
    doc.layers.add("Center", color=1).off()
    doc.layers.add("Hidden", color=5).freeze()
    msp = doc.modelspace()
    head = doc.blocks.new("HEAD", base_point=(0, 0))
    head.add_circle((0, 0), 3)
    head.add_attdef("SIZE", (0, 0), text="", dxfattribs={"height": 0.5})
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (20, 0, 0, 0, 0.4), (22, 2, 0, 0, 0), (22, 4, 0, 0, 0),
                        (0, 4, 0, 0, 0), (-2, 2, 0, 0, 0)], format="xyseb", close=True)
    msp.add_circle((10, 2), 1)
    msp.add_line((-5, 2), (27, 2), dxfattribs={"layer": "Center", "linetype": "DASHED"})
    msp.add_blockref("HEAD", (-8, 2))
    msp.add_blockref("HEAD", (30, 2), dxfattribs={"xscale": 2, "yscale": 2})
    hatch = msp.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (20, 0), (20, 4), (0, 4)], is_closed=True)
    msp.add_text("%%c12", dxfattribs={"height": 1.0, "insert": (0, 6)})
    msp.add_mtext("\\A1;M12", dxfattribs={"char_height": 1.0, "insert": (0, 9)})
    msp.add_3dface([(0, 0, 5), (1, 0, 5), (1, 1, 5), (0, 1, 5)])
    msp.add_3dface([(1, 0, 5), (2, 0, 5), (2, 1, 5), (1, 1, 5)])
    pl = msp.add_polyline2d([(40, 0), (44, 0), (44, 4), (40, 4)], close=True,
                            dxfattribs={"default_start_width": 0.5, "default_end_width": 0.5})
    for v in pl.vertices:
        v.dxf.bulge = 0.3
    msp.add_open_spline([(0, -5, 0), (5, -2, 0), (10, -5, 0)], degree=2)
    msp.add_line((0, -10), (10, -10), dxfattribs={"layer": "Hidden", "thickness": 2})
    return doc


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/dxf"
    bolt().saveas(os.path.join(folder, "catalog_bolt_r2000.dxf"))


if __name__ == "__main__":
    main()
