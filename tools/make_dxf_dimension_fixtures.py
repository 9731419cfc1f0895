#!/usr/bin/python3
"""Writes the DXF drawings of dimensions that the drawing import's suite and its roads read as
files of another program, through ezdxf (Debian's python3-ezdxf, 0.18), which renders every
dimension's anonymous "*D" block:

    /usr/bin/python3 tools/make_dxf_dimension_fixtures.py tests/fixtures/dxf/dimensions

One drawing (R2010) per case, each holding one dimension (the 2-line angular ones also the two
lines they measure), named after the case; and "road.dxf", in millimetres, with an aligned
dimension of 40 on a slanted line and a radius dimension of 15 on its circle. The files are committed; run this
again only to change them.
"""
import os
import sys

import ezdxf


def new():
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4
    return doc, doc.modelspace()


def two_lines(msp, line1, line2, base, lines=True):
    if lines:
        msp.add_line(*line1)
        msp.add_line(*line2)
    msp.add_angular_dim_2l(base, line1, line2).render()


def aligned(msp):
    # ezdxf writes an aligned dimension as a rotated one along its points: made aligned here.
    msp.add_aligned_dim((0, 0), (30, 40), distance=5).render()
    for e in msp.query("DIMENSION"):
        e.dxf.dimtype = (e.dxf.dimtype & ~7) | 1
        e.dxf.discard("angle")


CASES = {
    "aligned": aligned,
    "rotated_0": lambda msp: msp.add_linear_dim((5, 6), (0, 0), (10, 0), angle=0).render(),
    "rotated_30": lambda msp: msp.add_linear_dim((5, 6), (0, 0), (10, 4), angle=30).render(),
    "rotated_90": lambda msp: msp.add_linear_dim((14, 3), (0, 0), (2, 8), angle=90).render(),
    "rotated_180": lambda msp: msp.add_linear_dim((5, -6), (0, 0), (10, 3), angle=180).render(),
    # As ezdxf writes an aligned dimension: rotated along its points.
    "rotated_along_points": lambda msp: msp.add_aligned_dim((0, 0), (30, 40), distance=5).render(),
    "radius": lambda msp: msp.add_radius_dim((0, 0), radius=5, angle=45).render(),
    "radius_override": lambda msp: msp.add_radius_dim((0, 0), radius=5, angle=45, text="R<> TYP").render(),
    "diameter": lambda msp: msp.add_diameter_dim((3, 4), radius=5, angle=30).render(),
    "ordinate_x": lambda msp: msp.add_ordinate_x_dim((7, 3), (2, 6)).render(),
    "ordinate_y": lambda msp: msp.add_ordinate_y_dim((7, 3), (6, 2)).render(),
    "angular_3p": lambda msp: msp.add_angular_dim_3p((6, 6), (0, 0), (10, 0), (0, 10)).render(),
    "arc_length": lambda msp: msp.add_arc_dim_3p((0, 12), (0, 0), (10, 0), (0, 10)).render(),
    # K = (0, 0) between the first line's points (a1 = 180); the arc point at 90 and 270
    # degrees from K->P0.
    "angular_2l_between_90": lambda msp: two_lines(msp, ((-10, 0), (6, 0)), ((0, 5), (0, 10)), (0, -5)),
    "angular_2l_between_270": lambda msp: two_lines(msp, ((-10, 0), (6, 0)), ((0, 5), (0, 10)), (0, 5)),
    # Both points of the first line on one side of K (a1 = 0).
    "angular_2l_side_90": lambda msp: two_lines(msp, ((5, 0), (10, 0)), ((0, 5), (0, 10)), (0, 5)),
    "angular_2l_side_270": lambda msp: two_lines(msp, ((5, 0), (10, 0)), ((0, 5), (0, 10)), (0, -5)),
    # The lines are not in the drawing.
    "angular_2l_alone": lambda msp: two_lines(msp, ((5, 0), (10, 0)), ((0, 5), (0, 10)), (3, 3), False),
}


def parallel(msp):
    # Rendered on crossing lines, then made parallel: a drawing whose angle has no vertex.
    msp.add_angular_dim_2l((3, 3), ((5, 0), (10, 0)), ((0, 5), (0, 10))).render()
    for e in msp.query("DIMENSION"):
        e.dxf.defpoint4 = (5, 5)
        e.dxf.defpoint = (10, 5)


def oblique(msp):
    msp.add_linear_dim((5, 6), (0, 0), (10, 0), angle=0).render()
    for e in msp.query("DIMENSION"):
        e.dxf.oblique_angle = 15


CASES["angular_2l_parallel"] = parallel
CASES["rotated_oblique"] = oblique


def road():
    doc, msp = new()
    msp.add_line((10, 10), (34, 42))
    aligned = msp.add_aligned_dim((10, 10), (34, 42), distance=-8)
    aligned.render()
    aligned.dimension.dxf.dimtype = (aligned.dimension.dxf.dimtype & ~7) | 1
    aligned.dimension.dxf.discard("angle")
    msp.add_circle((80, 40), 15)
    msp.add_radius_dim((80, 40), radius=15, angle=45).render()
    return doc


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/dxf/dimensions"
    os.makedirs(out, exist_ok=True)
    for name, build in CASES.items():
        doc, msp = new()
        build(msp)
        doc.saveas(os.path.join(out, name + ".dxf"))
    road().saveas(os.path.join(out, "road.dxf"))


if __name__ == "__main__":
    main()
