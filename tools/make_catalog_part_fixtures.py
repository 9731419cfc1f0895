#!/usr/bin/python3
"""Writes the catalog-part fixtures through ezdxf (Debian's python3-ezdxf, 0.18):

    /usr/bin/python3 tools/make_catalog_part_fixtures.py tests/fixtures/dxf

catalog_bolt_r2000.dxf: the outline of a bolt (a closed LWPOLYLINE of six vertices, one corner
rounded by a bulge), a hole CIRCLE, a centre LINE with line type DASHED on layer "Center"
(colour 1, off), a block "HEAD" (a CIRCLE and an ATTDEF with an empty default) inserted twice, a
HATCH of the outline, a TEXT "%%c12" and an MTEXT "\\A1;M12", two 3DFACEs on layer "0" in a row,
a 2D POLYLINE of four bulged vertices closed with constant width 0.5, a SPLINE of three
control points and a LINE of thickness 2 on a frozen layer "Hidden".

catalog_dims_r2000.dxf: dimensions in the one style "Standard" (DIMSCALE 1.5, DIMTXT 0.25, DIMASZ
0.2, DIMEXO 0.1, DIMDEC 3): linear dimensions of the segment (0,0)-(10,0) rotated by 45 and by 0
degrees, the latter with the override text "%%c<>mm", one with "<>", one with the override
DIMSCALE 2, one with DIMLFAC 25.4 and DIMDEC 1, one with DIMBLK1 "_ARCHTICK", one with DIMBLK1
"MYARROW" (a block of this drawing), a radius, a diameter, a 2-line and a 3-point angular and an
ordinate dimension.

catalog_bolt_dims_r2000.dxf: the bolt's outline (a closed LWPOLYLINE 22 x 4 with a chamfered
end), its hole (CIRCLE about (10, 2), radius 1), a TEXT "M4" and a linear dimension of its
length 22 below it.

catalog_report_r2000.dxf: a LINE, 2 SHAPEs, 1 HATCH and 1 MTEXT (kinds the import reports).

The files are committed; run this again only to change them.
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


def standard(doc):
    style = doc.dimstyles.get("Standard")
    style.dxf.dimscale = 1.5
    style.dxf.dimtxt = 0.25
    style.dxf.dimasz = 0.2
    style.dxf.dimexo = 0.1
    style.dxf.dimdec = 3
    style.dxf.dimtad = 0
    return style


def linear(msp, y, angle=0, text="<>", override=None):
    dim = msp.add_linear_dim(base=(5, y + 2), p1=(0, y), p2=(10, y), angle=angle, text=text,
                             dimstyle="Standard", override=override)
    dim.render()
    return dim


def dims():
    doc = ezdxf.new("R2000")
    standard(doc)
    arrow = doc.blocks.new("MYARROW")
    arrow.add_line((0, 0), (-1, 0))
    msp = doc.modelspace()
    linear(msp, 0, angle=45)
    linear(msp, 10, text="%%c<>mm")
    linear(msp, 20, text="<>")
    linear(msp, 30, override={"dimscale": 2})
    linear(msp, 40, override={"dimlfac": 25.4, "dimdec": 1})
    doc.acquire_arrow("ARCHTICK")  # the block "_ARCHTICK"
    linear(msp, 50, override={"dimblk1": "ARCHTICK"})
    linear(msp, 60, override={"dimblk1": "MYARROW"})
    msp.add_circle((40, 0), 5)
    msp.add_radius_dim(center=(40, 0), radius=5, angle=45, dimstyle="Standard").render()
    msp.add_diameter_dim(center=(40, 20), radius=5, angle=30, dimstyle="Standard").render()
    msp.add_angular_dim_2l(base=(60, 5), line1=((50, 0), (60, 0)), line2=((50, 0), (58, 6)),
                           dimstyle="Standard").render()
    msp.add_angular_dim_3p(base=(60, 25), center=(50, 20), p1=(60, 20), p2=(55, 28),
                           dimstyle="Standard").render()
    msp.add_ordinate_x_dim(feature_location=(80, 5), offset=(0, 5), origin=(70, 0),
                           dimstyle="Standard").render()
    return doc


def bolt_dims():
    doc = ezdxf.new("R2000")
    style = standard(doc)
    style.dxf.dimscale = 1.0
    style.dxf.dimtxt = 0.8
    style.dxf.dimasz = 0.6
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (21, 0), (22, 1), (22, 3), (21, 4), (0, 4)], close=True)
    msp.add_circle((10, 2), 1)
    msp.add_text("M4", dxfattribs={"height": 1.0, "insert": (2, 5)})
    msp.add_linear_dim(base=(11, -4), p1=(0, 0), p2=(22, 0), dimstyle="Standard").render()
    return doc


def report():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_shape("BOX", (1, 1), 1.0)
    msp.add_shape("BOX", (3, 1), 1.0)
    hatch = msp.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (2, 0), (2, 2), (0, 2)], is_closed=True)
    msp.add_mtext("words", dxfattribs={"char_height": 1.0, "insert": (0, 5)})
    return doc


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/dxf"
    # ezdxf stamps the time of writing into every file: a file written again differs in its
    # header, not in its drawing.
    bolt().saveas(os.path.join(folder, "catalog_bolt_r2000.dxf"))
    dims().saveas(os.path.join(folder, "catalog_dims_r2000.dxf"))
    bolt_dims().saveas(os.path.join(folder, "catalog_bolt_dims_r2000.dxf"))
    report().saveas(os.path.join(folder, "catalog_report_r2000.dxf"))


if __name__ == "__main__":
    main()
