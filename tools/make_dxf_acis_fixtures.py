#!/usr/bin/python3
"""Writes the DXF fixtures of the reader's structured kinds through ezdxf (Debian's python3-ezdxf,
0.18), from modeler data this program's own SAT writer made (write_acis_payloads, built with
`cmake --build build --target write_acis_payloads`):

    build/write_acis_payloads tests/fixtures/dxf/acis
    /usr/bin/python3 tools/make_dxf_acis_fixtures.py tests/fixtures/dxf/acis tests/fixtures/dxf

solids_<version>.dxf (R2000, R2004, R2010, R2013, R2018): a 3DSOLID of the block 2 x 3 x 4, a
3DSOLID of the sphere of radius 1, a BODY of the block and a REGION of a 3 x 2 rectangle. ezdxf
stores SAT text in groups 1 and 3 in its encoded form up to R2010 (R2000 and R2004 get save
version 7.0, R2010 the ASM version 21800 that drawings from R2007 on carry) and SAB (ASM 21800)
in the ACDSDATA section from R2013 on. solids_r2013_bin.dxf is the binary twin of
solids_r2013.dxf (its ACDSDATA records carry the group 101 of R2013 and later).

hatches_r2000.dxf and hatches_r2010.dxf (whose spline edges always give their fit count): a
hatch of a rectangle of four line edges with the pattern ANSI31 at scale 1 (one line family at
45 degrees, 0.125 apart), a solid hatch of a closed polyline path with bulges, a solid hatch of a
circle edge, a solid hatch of a spline edge closed by a line; an XRECORD with a text, a real and
an integer under the named-object dictionary. The files are committed; run this again only to change them.
"""
import os
import sys

import ezdxf

SOLID_VERSIONS = ["R2000", "R2004", "R2010", "R2013", "R2018"]


def lines(folder, name):
    with open(os.path.join(folder, name), encoding="ascii") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def binary(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def solids(folder, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    if version >= "R2013":
        for name in ("block", "sphere"):
            msp.add_3dsolid().sab = binary(folder, name + "_asm.sab")
        msp.add_body().sab = binary(folder, "block_asm.sab")
        msp.add_region().sab = binary(folder, "region_asm.sab")
    else:
        form = "asm" if version == "R2010" else "v7"
        for name in ("block", "sphere"):
            msp.add_3dsolid().sat = lines(folder, "%s_%s.sat" % (name, form))
        msp.add_body().sat = lines(folder, "block_%s.sat" % form)
        msp.add_region().sat = lines(folder, "region_v7.sat")
    return doc


def hatches(version):
    doc = ezdxf.new(version, units=1)  # inches: the patterns in their imperial sizes
    doc.header["$MEASUREMENT"] = 0
    msp = doc.modelspace()
    edges = msp.add_hatch(color=1)
    edges.set_pattern_fill("ANSI31", scale=1.0)
    path = edges.paths.add_edge_path()
    for start, end in [((0, 0), (4, 0)), ((4, 0), (4, 3)), ((4, 3), (0, 3)), ((0, 3), (0, 0))]:
        path.add_line(start, end)
    bulged = msp.add_hatch(color=2)
    bulged.paths.add_polyline_path([(10, 0, 0.5), (14, 0, 0), (14, 3, -0.25), (10, 3, 0)], is_closed=True)
    circle = msp.add_hatch(color=3)
    circle.paths.add_edge_path().add_arc((20, 0), 1.5, 0, 360)
    spline = msp.add_hatch(color=4)
    curved = spline.paths.add_edge_path()
    curved.add_spline(control_points=[(30, 0), (31, 2), (33, 2), (34, 0)],
                      knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    curved.add_line((34, 0), (30, 0))
    xrecord = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
    xrecord.extend([(1, "first"), (40, 2.5), (70, 7), (1, "last")])
    doc.rootdict["ZANDOR_NOTES"] = xrecord
    return doc


def main():
    folder, out = sys.argv[1], sys.argv[2]
    for version in SOLID_VERSIONS:
        solids(folder, version).saveas(os.path.join(out, "solids_%s.dxf" % version.lower()))
    ezdxf.readfile(os.path.join(out, "solids_r2013.dxf")).saveas(os.path.join(out, "solids_r2013_bin.dxf"), fmt="bin")
    for version in ("R2000", "R2010"):
        hatches(version).saveas(os.path.join(out, "hatches_%s.dxf" % version.lower()))


if __name__ == "__main__":
    main()
