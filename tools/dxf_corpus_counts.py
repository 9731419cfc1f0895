# What ezdxf reads of each DXF file named, for the import's corpus test: one line per file,
#   ZDCOUNT {"file": ..., "kinds": {KIND: count}}    or    ZDCOUNT {"file": ..., "error": ...}
# (with "recovered": {KIND: count} when ezdxf's recover mode reads what readfile refuses)
# KIND is the entity's DXF type over model space and every paper-space layout, refined where
# the program makes something else of it: LWPOLYLINE:1 and POLYLINE:1 (one closed vertex),
# LWPOLYLINE:0 and POLYLINE:0 (no segment), POLYLINE:3D, POLYLINE:MESH, INSERT:MINSERT,
# HATCH:AREA and HATCH:AREAS (a solid hatch of one filled area, an outer path with the holes
# inside it, or of several; HATCH:SOLID one of none), HATCH:LINES (the lines of the pattern hatches, as ezdxf's hatching
# lays them) and ATTRIB (the attributes of the inserts).
# Run it with Debian's python3, which has ezdxf: /usr/bin/python3 tools/dxf_corpus_counts.py F...
import json
import sys


def polyline_kind(name, vertices, closed):
    # A polyline of more than one vertex becomes a group of its segments; one of a single
    # vertex a zero-length line when closed, else nothing.
    if vertices > 1:
        return name
    return name + (":1" if vertices == 1 and closed else ":0")


def inside(point, polygon):
    x, y = point
    result = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        xi, yi = polygon[i]
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def regions(hatch):
    # Even-odd nesting: a path inside an even number of others bounds a filled area.
    from ezdxf import path as ezpath

    outlines = []
    for p in hatch.paths:
        try:
            vertices = [(v.x, v.y) for v in ezpath.from_hatch_boundary_path(p).flattening(0.01)]
        except Exception:
            vertices = []
        if len(vertices) >= 3:
            outlines.append(vertices)
    count = 0
    for i, outline in enumerate(outlines):
        depth = sum(1 for j, other in enumerate(outlines) if j != i and inside(outline[0], other))
        count += 1 if depth % 2 == 0 else 0
    return count


def pattern_lines(hatch):
    from ezdxf.render import hatching

    try:
        return sum(1 for _ in hatching.hatch_entity(hatch))
    except Exception:
        return 0


def kinds_of(doc):
    kinds = {}

    def add(kind, n=1):
        if n:
            kinds[kind] = kinds.get(kind, 0) + n

    for layout in doc.layouts:
        for e in layout:
            t = e.dxftype()
            if t == "LWPOLYLINE":
                add(polyline_kind("LWPOLYLINE", len(e), e.closed))
            elif t == "POLYLINE":
                if e.is_polygon_mesh or e.is_poly_face_mesh:
                    add("POLYLINE:MESH")
                elif e.is_3d_polyline:
                    add("POLYLINE:3D" if len(e.vertices) else "POLYLINE:0")
                else:
                    # The control points of a spline-fit polyline are not on its curve.
                    n = sum(1 for v in e.vertices if not v.dxf.flags & 16)
                    add(polyline_kind("POLYLINE", n, e.is_closed))
            elif t == "INSERT":
                if e.mcount > 1:
                    add("INSERT:MINSERT")
                else:
                    add("INSERT")
                    add("ATTRIB", len(e.attribs))
            elif t == "HATCH":
                if e.dxf.solid_fill:
                    n = regions(e)
                    add("HATCH:SOLID" if n == 0 else "HATCH:AREA" if n == 1 else "HATCH:AREAS")
                else:
                    add("HATCH")
                    add("HATCH:LINES", pattern_lines(e))
            else:
                add(t)
    return kinds


def main():
    import ezdxf

    for path in sys.argv[1:]:
        try:
            doc = ezdxf.readfile(path)
            line = {"file": path, "kinds": kinds_of(doc)}
        except Exception as e:  # what ezdxf refuses, with its reason; its recover mode may read it
            line = {"file": path, "error": "%s: %s" % (type(e).__name__, e)}
            try:
                from ezdxf import recover

                doc, auditor = recover.readfile(path)
                line["recovered"] = kinds_of(doc)
            except Exception:
                pass
        print("ZDCOUNT " + json.dumps(line, sort_keys=True), flush=True)


if __name__ == "__main__":
    main()
