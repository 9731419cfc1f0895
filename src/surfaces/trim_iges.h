// Trimmed spline surfaces made through a small IGES file: a NURBS surface record and its
// trimming loops (in parameter space and in model space) written as IGES entities 128, 126,
// 102, 142 and 144 into a private temporary file, read back through the IGES reader and
// deleted; the trimmed surface the reader makes is the result.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/spline_surf_data.h"

class EntData;
class qenList;

// The widest run of parameter data on a line; an item that would pass it starts a new line.
inline constexpr size_t kTrimIgesParamWidth = 62;
// Columns 1-64 hold the parameter data of a line; an item wider than that cannot be written.
inline constexpr size_t kTrimIgesParamColumns = 64;

// A curve of a loop as the file takes it: NURBS data, knots in the full form (n + degree + 1).
struct TrimIgesCurve {
    int16_t degree = 0;
    int16_t rational = 0;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    std::vector<double> knots;
};
using TrimIgesLoop = std::vector<TrimIgesCurve>;

// The NURBS data of a curve entity's edge with its knots in the full form; false when the curve
// has none.
bool TrimIges_CurveData(EntData* curve, TrimIgesCurve* out);

// One real value as a parameter item: exactly 1 "1.0", 0 "0.0", else "%15.8f", in the C
// locale whatever the process locale, followed by the delimiter.
std::string TrimIges_FormatReal(double value, char delimiter = ',');

// Writes the whole file: start, global, directory, parameter and terminate sections, every
// line 80 characters and ended by '\n'. The surface is entity 128 (no parameters without
// control points); each loop is its 126 curves, joined by a 102 when it has two or more;
// loop i of both lists makes curve-on-surface 142 number i (parameter space preferred with
// preferParameterSpace) and the 144 trims the surface with loop 0 outside and the others as
// holes. Loop parameters are written only when both lists hold the same number of loops and
// there is at least one. False when an item cannot fit a line (a value of 1e53 or more).
bool TrimIges_WriteFile(std::ostream& out, const SplineSurfData& surface,
                        const std::vector<TrimIgesLoop>& parameterLoops,
                        const std::vector<TrimIgesLoop>& modelLoops, bool preferParameterSpace);

// The trimmed surface of the record and the two lists of trimming curves (either may be empty
// or null; each is grouped into closed loops): the file is written into a new file of its own
// (mode 0600, a unique name) in the program's private temporary folder, read back through
// the installed IGES file reader and deleted on every path. True with *result the first
// kernel surface read (not in the document; the caller owns it); false with *result null.
bool TrimData_WriteIgesLog(const SplineSurfData* surface, qenList* paramCurves,
                           qenList* modelCurves, EntData** result,
                           int16_t preferParameterSpace);

// The program's private temporary folder (the user's temp folder, mode 0700 and owned by the
// user), made when missing; empty when it cannot be made private.
std::string TrimIges_PrivateTempFolder();
