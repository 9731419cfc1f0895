# Reads a STEP file with FreeCAD (run as `ZD_STEP_FILE=path freecadcmd tools/step_peer_check.py`)
# and prints one line "ZDRESULT {json}" with the number of solids, their volumes (mm^3), the
# number of faces and whether the shape is valid; "ZDRESULT {"error": ...}" when it cannot.
import json
import os

try:
    import Part

    shape = Part.Shape()
    shape.read(os.environ["ZD_STEP_FILE"])
    result = {
        "solids": len(shape.Solids),
        "volumes": [s.Volume for s in shape.Solids],
        "faces": len(shape.Faces),
        "edges": len(shape.Edges),
        "valid": bool(shape.isValid()),
    }
except Exception as error:  # the caller reports whatever went wrong
    result = {"error": str(error)}
print("ZDRESULT " + json.dumps(result))
