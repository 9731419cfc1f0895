"""Writes DXF files of another writer than ezdxf for the DXF reader's suite: FreeCAD's own DXF
writer (Import.writeDXFShape, FreeCAD 0.20), once in its R14 form (AC1014) with lightweight
polylines and once in its R12 form. The drawing: a line, a circle, an arc of 30 to 120 degrees
and a closed triangle; and freecad_polylines_r14.dxf and freecad_polylines_r12.dxf, a B-spline and
an ellipse that the writer gives as lightweight and as 2D polylines.

    freecadcmd tools/make_freecad_dxf_fixtures.py     (from the checkout's top folder)

The files are committed, so the suite needs no FreeCAD; run this again only to change them.
"""
import FreeCAD
import Import
import Part

V = FreeCAD.Vector
shapes = [
    Part.makeLine(V(0, 0, 0), V(10, 5, 0)),
    Part.makeCircle(2.5, V(5, 5, 0)),
    Part.makeCircle(3, V(0, 0, 0), V(0, 0, 1), 30, 120),
    Part.makePolygon([V(0, 0, 0), V(4, 0, 0), V(4, 3, 0), V(0, 0, 0)]),
]
Import.writeDXFShape(shapes, "tests/fixtures/dxf/freecad_r14.dxf", 14, True)
Import.writeDXFShape(shapes, "tests/fixtures/dxf/freecad_r12.dxf", 12, True)

# The curves FreeCAD's writer gives as polylines: an interpolated B-spline through (0, 0),
# (2, 3), (5, 3), (7, 0) and an ellipse of radii 4 and 2 about (20, 0): lightweight polylines
# in the R14 form, 2D polylines (POLYLINE and VERTEX) in the R12 form.
spline = Part.BSplineCurve()
spline.interpolate([V(0, 0, 0), V(2, 3, 0), V(5, 3, 0), V(7, 0, 0)])
curves = [spline.toShape(), Part.Ellipse(V(20, 0, 0), 4, 2).toShape()]
Import.writeDXFShape(curves, "tests/fixtures/dxf/freecad_polylines_r14.dxf", 14, True)
Import.writeDXFShape(curves, "tests/fixtures/dxf/freecad_polylines_r12.dxf", 12, True)
