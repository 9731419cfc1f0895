// The surface grid text file read into points: a first line with the two point counts of the
// grid, then one line of three coordinates per point (other lines are comments). The import
// that fits a surface through them is files/surface_grid_file.h.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "math/pt3d.h"

// The longest line of a grid file, without its line end.
inline constexpr size_t kSurfaceGridMaxLine = 256;
// The most points one grid may hold (n x m).
inline constexpr int64_t kSurfaceGridMaxPoints = 10'000'000;
// The fit tolerance of the surface through the points.
inline constexpr double kSurfaceGridFitTolerance = 0.1;

// Why a grid file gives no points.
enum class SurfaceGridError : int16_t {
    None = 0,
    NoCounts,        // the first line does not begin with two whole numbers
    CountsOutOfRange, // a count below 2, or n x m beyond kSurfaceGridMaxPoints
    LineTooLong,     // a line longer than kSurfaceGridMaxLine characters
    TooManyPoints,   // more point lines than n x m
    TooFewPoints,    // fewer point lines than n x m
    ReadFailed,      // the stream failed before its end
};

struct SurfaceGridPoints {
    int64_t n = 0;  // points along the first direction
    int64_t m = 0;  // points along the second direction
    std::vector<Pt3D> points;  // n x m, in file order; empty unless the read succeeded
    SurfaceGridError error = SurfaceGridError::None;
};

// Reads a grid from the stream to its end. Lines end with CR, LF or CR LF; numbers are read
// without regard to the locale, as "%ld %ld" and "%lf %lf %lf" read them in the C locale; a
// point line is one whose first three numbers are finite values. True with exactly n x m points
// (the array grows with the lines read, so a count the file cannot back allocates nothing of its
// size); false with no points and the reason in out->error.
bool SurfaceGrid_ReadPoints(std::istream& in, SurfaceGridPoints* out);

// A short English sentence for the reason, for the message line.
const char* SurfaceGrid_ErrorText(SurfaceGridError error);
