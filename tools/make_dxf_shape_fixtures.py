#!/usr/bin/python3
"""Writes the DXF fixtures of the drawing import's polylines, solids, traces, faces, meshes and
modeler kinds through ezdxf (Debian's python3-ezdxf, 0.18):

    /usr/bin/python3 tools/make_dxf_shape_fixtures.py tests/fixtures/dxf/acis tests/fixtures/dxf

shapes_r2000.dxf (inches, $INSUNITS 1), each entity on a layer named after what it shows:
  LW_OPEN2      an open lightweight polyline (0, 0) (3, 0)
  LW_CLOSED4    a closed one (0, 0) (4, 0) (4, 3) (0, 3)
  LW_BULGE      (0, 0) bulge 1 to (2, 0), open; LW_BULGE_NEG the same with bulge -1
  LW_WEIGHT     constant width 0, line weight 50; LW_CONST constant width 0.5;
  LW_VWIDTH     vertex widths 0.1 to 0.3
  LW_ONE_OPEN   one vertex, open; LW_ONE_CLOSED one vertex (5, 5), closed
  PL2D_BULGE    a 2D polyline (0, 0) bulge 1 to (2, 0), then (2, 2)
  PL2D_ONE      a 2D polyline of one vertex, open
  PL3D_CLOSED   a closed 3D polyline (0, 0, 0) (1, 0, 1) (1, 1, 2)
  SOLID         a 2D solid (0, 0) (1, 0) (0, 1) (1, 1), colour 1 (red)
  TRACE         a trace (2, 0) (3, 0) (2, 1) (3, 1), colour 3 (green)
  FACE_TRI      a 3D face whose fourth vertex is its first
  FACE_QUAD3    a 3D face whose fourth vertex is its third (stays four-cornered)
  FACE_FLAT     a 3D face of no area (all corners on a line)
  PF_TRI        a polyface of one face (1, 2, 3, 0)
  PF_TWO        a polyface of two quads (the second with a negative vertex number)
  PF_DEGEN      a polyface whose first face is degenerate, then a quad
  PF_BAD        a polyface of a good face, a face naming vertex 0 in corner 1 and a face naming
                vertex 9 of 4
  PM_OPEN       a 3 x 4 polygon mesh open both ways; PM_CLOSED_M closed in M; PM_CLOSED_MN both
  SOLID3D       a 3DSOLID of the block 2 x 3 x 4 (colour 5, blue); REGION a REGION of a 3 x 2
                rectangle; BAD_ACIS a 3DSOLID whose data the codec refuses

shapes_mm_r2000.dxf ($INSUNITS 4, millimetres): a closed lightweight polyline of 25.4 x 50.8
with one bulge, a 3D face, a 2 x 2 polygon mesh and the 3DSOLID block, each in millimetres.

shapes_road_r2000.dxf (inches): what the roads import: a lightweight polyline with one bulge
(0, 0) (4, 0) bulge 1 to (4, 2) (0, 2), closed; a 3D face; a 2 x 2 polygon mesh; the 3DSOLID
block 2 x 3 x 4 at the origin (colour 1, red).

The modeler data are the SAT texts this program's own writer made (tests/fixtures/dxf/acis,
tools/write_acis_payloads.cpp). The files are committed; run this again only to change them.
"""
import os
import sys

import ezdxf


def sat(folder, name):
    with open(os.path.join(folder, name), encoding="ascii") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def layer(name):
    return {"layer": name}


def shapes(folder):
    doc = ezdxf.new("R2000")
    doc.units = 1
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (3, 0)], dxfattribs=layer("LW_OPEN2"))
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 3), (0, 3)], close=True, dxfattribs=layer("LW_CLOSED4"))
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0)], dxfattribs=layer("LW_BULGE"))
    msp.add_lwpolyline([(0, 0, 0, 0, -1), (2, 0)], dxfattribs=layer("LW_BULGE_NEG"))
    msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], dxfattribs={"layer": "LW_WEIGHT", "lineweight": 50})
    msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], dxfattribs={"layer": "LW_CONST", "const_width": 0.5})
    msp.add_lwpolyline([(0, 0, 0.1, 0.3, 0), (1, 0, 0.3, 0.1, 0), (1, 1)], dxfattribs=layer("LW_VWIDTH"))
    msp.add_lwpolyline([(5, 5)], dxfattribs=layer("LW_ONE_OPEN"))
    msp.add_lwpolyline([(5, 5)], close=True, dxfattribs=layer("LW_ONE_CLOSED"))
    two = msp.add_polyline2d([(0, 0), (2, 0), (2, 2)], dxfattribs=layer("PL2D_BULGE"))
    two.vertices[0].dxf.bulge = 1.0
    msp.add_polyline2d([(7, 7)], dxfattribs=layer("PL2D_ONE"))
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True, dxfattribs=layer("PL3D_CLOSED"))
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "SOLID", "color": 1})
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)], dxfattribs={"layer": "TRACE", "color": 3})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 0, 0)], dxfattribs=layer("FACE_TRI"))
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (1, 1, 0)], dxfattribs=layer("FACE_QUAD3"))
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0)], dxfattribs=layer("FACE_FLAT"))

    tri = msp.add_polyface(dxfattribs=layer("PF_TRI"))
    tri.append_face([(0, 0, 0), (1, 0, 0), (0, 1, 0)])
    two = msp.add_polyface(dxfattribs=layer("PF_TWO"))
    two.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
                      [(1, 0, 0), (2, 0, 0), (2, 1, 0), (1, 1, 0)]])
    faces = [v for v in two.vertices if v.is_face_record]
    faces[1].dxf.vtx1 = -abs(faces[1].dxf.vtx1)  # an invisible edge
    degen = msp.add_polyface(dxfattribs=layer("PF_DEGEN"))
    degen.append_faces([[(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0)],
                        [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]])
    bad = msp.add_polyface(dxfattribs=layer("PF_BAD"))
    bad.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
                      [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
                      [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]])
    faces = [v for v in bad.vertices if v.is_face_record]
    faces[1].dxf.vtx1 = 0
    faces[2].dxf.vtx2 = 9

    def grid(name, m, n, close_m=False, close_n=False):
        mesh = msp.add_polymesh(size=(m, n), dxfattribs=layer(name))
        for i in range(m):
            for k in range(n):
                mesh.set_mesh_vertex((i, k), (k, i, (i * k) % 2))
        mesh.close(close_m, close_n)
        return mesh

    grid("PM_OPEN", 3, 4)
    grid("PM_CLOSED_M", 3, 4, close_m=True)
    grid("PM_CLOSED_MN", 3, 4, close_m=True, close_n=True)

    msp.add_3dsolid(dxfattribs={"layer": "SOLID3D", "color": 5}).sat = sat(folder, "block_v7.sat")
    msp.add_region(dxfattribs=layer("REGION")).sat = sat(folder, "region_v7.sat")
    msp.add_3dsolid(dxfattribs=layer("BAD_ACIS")).sat = ["700 0 1 0", "not a body at all"]
    return doc


def millimetres(folder):
    doc = ezdxf.new("R2000")
    doc.units = 4
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (25.4, 0), (25.4, 50.8), (0, 50.8)], close=True)
    msp.add_3dface([(0, 0, 25.4), (25.4, 0, 25.4), (25.4, 25.4, 25.4), (0, 25.4, 25.4)])
    mesh = msp.add_polymesh(size=(2, 2))
    for i in range(2):
        for k in range(2):
            mesh.set_mesh_vertex((i, k), (254 + 25.4 * k, 25.4 * i, 0))
    msp.add_3dsolid().sat = sat(folder, "block_v7.sat")
    return doc


def road(folder):
    doc = ezdxf.new("R2000")
    doc.units = 1
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (4, 0, 0, 0, 1), (4, 2), (0, 2)], close=True,
                       dxfattribs={"color": 3})
    msp.add_3dface([(6, 0, 0), (8, 0, 0), (8, 2, 0), (6, 2, 0)], dxfattribs={"color": 4})
    mesh = msp.add_polymesh(size=(2, 2), dxfattribs={"color": 6})
    for i in range(2):
        for k in range(2):
            mesh.set_mesh_vertex((i, k), (10 + 2 * k, 2 * i, 0))
    msp.add_3dsolid(dxfattribs={"color": 1}).sat = sat(folder, "block_v7.sat")
    return doc


def main():
    folder, out = sys.argv[1], sys.argv[2]
    shapes(folder).saveas(os.path.join(out, "shapes_r2000.dxf"))
    millimetres(folder).saveas(os.path.join(out, "shapes_mm_r2000.dxf"))
    road(folder).saveas(os.path.join(out, "shapes_road_r2000.dxf"))


if __name__ == "__main__":
    main()
