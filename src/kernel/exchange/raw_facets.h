// The RAW facet file: every face of every body as a "FACE:" line with the face's place in its
// body, then one line of nine numbers per triangle, in world coordinates.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Appends one polygon as RAW lines: a triangle as one line of its three corners, a
// quadrilateral as corners 1, 2, 3 and corners 1, 3, 4. Each corner is "x y z " with six
// decimals, locale-free; every line ends in a newline. Other corner counts add nothing.
void KernelRawPolygon(std::string& out, const Pt3D* corners, int32_t count);
// Appends "FACE:" and the index in lower-case hexadecimal, then a newline.
void KernelRawFaceLine(std::string& out, int32_t faceIndex);

// Facets each body (its attached refinement, else the default one) and writes its faces to the
// open file: "FACE:" with the face's 1-based place in its body, then its triangles. *polygons
// receives the number of triangles written. A body that cannot be faceted writes nothing and
// the result names the first failure; a failed write fails with KERR_BAD_ARGUMENT.
KernelResult KernelWriteRawFacets(BodyData* const* bodies, int32_t count, std::FILE* file,
                                  int32_t* polygons);
