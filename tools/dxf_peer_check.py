# Reads a DXF file with a peer and prints one line "ZDRESULT {json}" ("ZDRESULT {"error": ...}"
# when the peer cannot read it):
#   python3 tools/dxf_peer_check.py FILE       ezdxf: the audit's errors and the entity counts
#                                              per type of model space and paper space, the
#                                              SAT text of the bodies, each hatch's pattern,
#                                              paths and edges, the texts (as written and
#                                              as shown), the inserts and the symbol blocks,
#                                              and each insert's placement as ezdxf sees it
#                                              (one flat list: its extrusion, the origin and
#                                              unit axes of its ucs(), then the world ends of
#                                              the lines of its block), and each text's
#                                              extrusion, insertion point and baseline
#                                              direction in world coordinates,
#                                              and each dimension's kind, defining points,
#                                              text, rotation and the contents of its block
#   ZD_DXF_FILE=FILE freecadcmd tools/dxf_peer_check.py
#                                              FreeCAD's importer: the shapes it made and the
#                                              lengths of their edges
import json
import os
import sys


def ezdxf_check(path):
    import ezdxf

    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    counts = {}
    acis = []
    hatches = []
    texts = []
    inserts = []
    placements = []
    textplaces = []
    for layout in (doc.modelspace(), doc.layouts.active_layout()):
        for e in layout:
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
            if e.dxftype() == "HATCH":
                hatches.append([e.dxf.pattern_name, len(e.paths), sum(len(getattr(p, "edges", [])) for p in e.paths)])
            if e.dxftype() == "TEXT":
                texts.append([e.dxf.text, e.plain_text()])
                ocs = e.ocs()
                direction = ocs.to_wcs(ezdxf.math.Vec3.from_deg_angle(e.dxf.rotation))
                textplaces.append(list(e.dxf.extrusion) + list(ocs.to_wcs(e.dxf.insert)) + list(direction))
            if e.dxftype() == "INSERT":
                inserts.append([e.dxf.name, list(e.dxf.insert), e.dxf.xscale, e.dxf.yscale, e.dxf.rotation])
                ucs = e.ucs()
                placement = list(e.dxf.extrusion) + list(ucs.origin)
                for axis in (ucs.ux, ucs.uy, ucs.uz):
                    placement += list(axis.normalize())
                for v in e.virtual_entities():
                    if v.dxftype() == "LINE":
                        placement += list(v.dxf.start) + list(v.dxf.end)
                placements.append(placement)
            if e.dxftype() in ("3DSOLID", "BODY", "REGION"):
                acis.append("\n".join(e.acis_data))
    dimensions = []
    for e in doc.modelspace().query("DIMENSION"):
        points = {}
        for name in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5", "text_midpoint"):
            if e.dxf.hasattr(name):
                points[name] = list(e.dxf.get(name))
        block = doc.blocks.get(e.dxf.get("geometry", ""))
        kinds = {}
        for part in block or []:
            kinds[part.dxftype()] = kinds.get(part.dxftype(), 0) + 1
        dimensions.append({"kind": e.dimtype, "flags": e.dxf.dimtype, "block": e.dxf.get("geometry", ""), "text": e.dxf.get("text", ""),
                           "rotation": e.dxf.get("angle", 0.0), "points": points, "parts": kinds})
    blocks = {}
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        kinds = {}
        for e in block:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
        blocks[block.name] = kinds
    return {
        "texts": texts,
        "inserts": inserts,
        "blocks": blocks,
        "version": doc.dxfversion,
        "errors": [str(e.message) for e in auditor.errors],
        "fixes": [str(e.message) for e in auditor.fixes],
        "counts": counts,
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "acis": acis,
        "hatches": hatches,
        "placements": placements,
        "textplaces": textplaces,
        "dimensions": dimensions,
    }


def freecad_check(path):
    import FreeCAD
    import Import

    doc = FreeCAD.newDocument("zdpeer")
    Import.readDXF(path, doc.Name)
    doc.recompute()
    shapes = []
    for obj in doc.Objects:
        shape = getattr(obj, "Shape", None)
        if shape is None or shape.isNull():
            continue
        shapes.append({"edges": [e.Length for e in shape.Edges]})
    return {"shapes": shapes}


try:
    if os.environ.get("ZD_DXF_FILE"):
        result = freecad_check(os.environ["ZD_DXF_FILE"])
    else:
        result = ezdxf_check(sys.argv[1])
except Exception as error:  # the caller reports whatever went wrong
    result = {"error": repr(error)}
print("ZDRESULT " + json.dumps(result))
