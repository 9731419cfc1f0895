#!/usr/bin/python3
"""Writes the DXF files that the reader's suite reads as files of another program: one drawing
built through ezdxf (Debian's python3-ezdxf, 0.18) and saved as R12, R2000, R2004, R2007, R2010,
R2013 and R2018, in the text form and, from R2000 on, in the binary form too.

    /usr/bin/python3 tools/make_dxf_fixtures.py tests/fixtures/dxf

The drawing: layers with a colour, a line type, a line weight, off, frozen, locked and not
plotted; a dash-dot line type and (from R2000) a line type with a text; a block "Door" with two
attribute definitions; in model space a line, a point, a circle, an arc, a solid, a trace, a 3D
face, a text with a leading blank, a 2D polyline with widths and bulges, a 3D polyline, a polygon
mesh, an insert of "Door" with two attributes and a linear dimension; from R2000 on an ellipse, a
spline with weights, a ray, a construction line, a lightweight polyline with widths and bulges
and a multi-line text longer than one group. The files are committed, so the suite needs no
ezdxf; run this again only to change them.
"""
import os
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def build(version):
    doc = ezdxf.new(version)
    doc.linetypes.add("DASHDOT2", pattern=[1.0, 0.5, -0.25, 0.0, -0.25],
                      description="Dash dot __ . __ . __")
    modern = version != "R12"
    if modern:
        doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                          description="Gas line ----GAS----", length=0.95)
    walls = doc.layers.add("Walls", color=1, linetype="DASHDOT2")
    if modern:
        walls.dxf.lineweight = 50
    doc.layers.add("Hidden", color=5).off()
    doc.layers.add("Frozen", color=6).freeze()
    doc.layers.add("Locked", color=2).lock()
    if modern:
        doc.layers.add("NoPlot", color=4).dxf.plot = 0

    door = doc.blocks.new("Door", base_point=(1, 2))
    door.add_line((0, 0), (0, 3))
    door.add_arc((0, 0), 3, 0, 90)
    door.add_attdef("TAG1", (0.5, 0.5), dxfattribs={"height": 0.25, "prompt": "Number?"})
    door.add_attdef("TAG2", (0.5, 1.0), dxfattribs={"height": 0.25, "prompt": "Side?"})

    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 5, 0), dxfattribs={"layer": "Walls", "color": 3})
    msp.add_point((1, 2, 3))
    msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "Hidden"})
    msp.add_arc((0, 0), 3, 30, 120, dxfattribs={"thickness": 0.5})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs={"invisible": 5})
    msp.add_text(" A", dxfattribs={"insert": (1, 1), "height": 2.5, "rotation": 30})
    msp.add_polyline2d([(0, 0, 0.1, 0.2, 0.5), (4, 0, 0.2, 0.1, 0), (4, 3, 0, 0, -1)],
                       format="xyseb", close=True, dxfattribs={"layer": "Walls"})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    mesh = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            mesh.set_mesh_vertex((m, n), (m, n, (m * n) / 4.0))
    insert = msp.add_blockref("Door", (20, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 45})
    insert.add_auto_attribs({"TAG1": "12", "TAG2": "B"})
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()

    if modern:
        msp.add_ellipse((3, 3), major_axis=(4, 1), ratio=0.5, start_param=0.25, end_param=4.0)
        msp.add_rational_spline([(0, 0), (2, 4), (5, 4), (7, 0)], weights=[1, 0.5, 2, 1], degree=3)
        msp.add_ray((1, 1), (1, 0, 0))
        msp.add_xline((2, 2), (0, 1, 0))
        msp.add_lwpolyline([(0, 0, 0.1, 0.3, 0.5), (5, 0, 0, 0, 0), (5, 5, 0.2, 0.2, -0.25)],
                           format="xyseb", close=True, dxfattribs={"const_width": 0})
        msp.add_lwpolyline([(0, 10), (3, 10)], dxfattribs={"const_width": 0.75})
        msp.add_mtext("Wall\\Pnotes " + "x" * 300, dxfattribs={"insert": (0, 20), "char_height": 0.5,
                                                                "width": 30})
    return doc


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/dxf"
    os.makedirs(out, exist_ok=True)
    for version in VERSIONS:
        doc = build(version)
        name = version.lower()
        doc.saveas(os.path.join(out, f"ezdxf_{name}.dxf"))
        if version != "R12":
            doc.saveas(os.path.join(out, f"ezdxf_{name}_bin.dxf"), fmt="bin")


if __name__ == "__main__":
    main()
