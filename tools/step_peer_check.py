# Reads STEP (or IGES) files with FreeCAD (run as `ZD_STEP_FILE=path freecadcmd
# tools/step_peer_check.py`, or with ZD_STEP_FILES holding several paths, one a line, to read
# them all in one run) and prints for each one line "ZDRESULT {json}" with the file, the number
# of solids, their volumes (mm^3), the number of faces and edges and whether the shape is valid;
# "ZDRESULT {"file": ..., "error": ...}" when it cannot.
import json
import os

import Part

files = [os.environ["ZD_STEP_FILE"]] if "ZD_STEP_FILE" in os.environ else []
files += [line for line in os.environ.get("ZD_STEP_FILES", "").splitlines() if line.strip()]
for path in files:
    try:
        shape = Part.Shape()
        shape.read(path)
        result = {
            "file": path,
            "solids": len(shape.Solids),
            "volumes": [s.Volume for s in shape.Solids],
            "faces": len(shape.Faces),
            "edges": len(shape.Edges),
            "valid": bool(shape.isValid()),
        }
    except Exception as error:  # the caller reports whatever went wrong
        result = {"file": path, "error": str(error)}
    print("ZDRESULT " + json.dumps(result))
