// The plotter file: pen moves written while plotter output is on. The plotter formats come with
// the 2D output formats; until then the file receives plain pen-up / pen-down moves in view
// units.
#pragma once

#include <cstdint>
#include <cstdio>

struct Pt3D;

// The file plotter drawing goes to (not owned); null closes the output.
void CalcompPlot_SetFile(std::FILE* file);
std::FILE* CalcompPlot_GetFile();
// Writes the polyline of n view-space points as one pen-up move and n - 1 pen-down moves;
// answers the number of segments written (0 without a file or points).
int32_t CalcompPlot_WritePolyline(int32_t n, const Pt3D* points);
