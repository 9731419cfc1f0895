// The spline text file: curves given as rows of coordinates (through-point and control-point
// B-splines, polylines) and curves and surfaces given by law expressions, added to the open
// document.
//
// Each line is blank (skipped), a comment (holds "//" anywhere; skipped), a keyword line (holds
// one of the keywords, tested in this order: LAWSPLINE or LAWSURFACE, NEWSPLINE, THROUGHSPLINE,
// THROUGHTOLERANCE, VECTORSPLINE, POLYLINE) or a point line of two or three numbers (z = 0 when
// absent). Any other line ends the reading; what is pending is still made. Lines are read whole
// and numbers without regard to the locale; every point is kept.
#pragma once

#include <cstdint>
#include <cstdio>

#include "math/pt3d.h"

class FileSpec;

// Curve kinds of the pending points.
constexpr int16_t SPLINE_FILE_THROUGH = 1;   // through-point B-spline
constexpr int16_t SPLINE_FILE_VECTOR = 2;    // control-point B-spline (more than 3 points)
constexpr int16_t SPLINE_FILE_POLYLINE = 3;  // polyline

// The fit tolerance of through-point B-splines until the file sets one.
inline constexpr double kSplineFileTolerance = 0.001;

// Reads the file (folder followed by name) into the document: 1 when it was read, 0 when it
// cannot be opened (message 357). Fewer than two points pending at the end shows message 358;
// the curves made before stay.
int16_t ReadSplineTextFile(FileSpec* spec);

// One law block after its keyword line: LAWSPLINE, then the start and end parameters and the
// law; LAWSURFACE, then u from, u to, v from, v to and the law. The entity made is added to the
// document and drawn. 1 when an entity was made; 0 when the line holds no keyword of the block
// (nothing read), or a line is missing, a number cannot be read or the law makes nothing (the
// lines read are consumed).
int16_t SplineFile_ReadLawSpline(std::FILE* file, const char* line);
int16_t SplineFile_ReadLawSurface(std::FILE* file, const char* line);

// Makes the curve of the points (count >= 2; kind 2 needs more than 3): scaled from the
// document's length unit to inches, added to the document and drawn, its point count shown on
// the message line. 1 when a curve was made.
int16_t SplineFile_MakeCurve(const Pt3D* points, int32_t count, int16_t kind, double tolerance);

// The numbers at the start of a line, read as "%lf %lf %lf" would but without the locale:
// blanks skipped before each, up to max of them; answers how many were read. Values that are
// not finite are not read.
int32_t SplineFile_ReadNumbers(const char* line, double* values, int32_t max);
