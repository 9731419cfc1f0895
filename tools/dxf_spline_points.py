# Points along each spline of a DXF file's model space as ezdxf computes its curve (for a
# spline of fit points alone, ezdxf's interpolation through them), for the import's tests:
# one line "ZDRESULT [[x, y, z], ...]" per spline, in model-space order, 21 points each
# ("ZDRESULT null" for one whose curve ezdxf cannot make: it needs three fit points).
# Run it with Debian's python3, which has ezdxf: /usr/bin/python3 tools/dxf_spline_points.py F
import json
import sys

import ezdxf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for spline in doc.modelspace().query("SPLINE"):
        try:
            points = [list(p) for p in spline.construction_tool().approximate(20)]
        except (IndexError, ValueError, ZeroDivisionError):
            points = None
        print("ZDRESULT " + json.dumps(points), flush=True)


if __name__ == "__main__":
    main()
