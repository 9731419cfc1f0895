# Reads an IGES file with FreeCAD (run as `ZD_IGES_FILE=path freecadcmd tools/iges_peer_check.py`)
# and prints one line "ZDRESULT {json}" with the number of faces, the wires of each face, the
# total face area (in the file's units) and whether the shape is valid; "ZDRESULT {"error": ...}"
# when it cannot.
import json
import os

try:
    import Part

    shape = Part.Shape()
    shape.read(os.environ["ZD_IGES_FILE"])
    result = {
        "faces": len(shape.Faces),
        "wires": [len(f.Wires) for f in shape.Faces],
        "area": sum(f.Area for f in shape.Faces),
        "valid": bool(shape.isValid()),
    }
except Exception as error:  # the caller reports whatever went wrong
    result = {"error": str(error)}
print("ZDRESULT " + json.dumps(result))
