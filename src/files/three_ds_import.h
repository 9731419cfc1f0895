// The 3D Studio (.3ds) reader: a bounded walk over the file's chunks that collects materials,
// points and triangles, merges neighbouring triangles into quads and adds coloured meshes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/pt3d.h"

class FileSpec;

// The two import options kept from one import to the next (both off at start-up): faces of
// one material (or material colour) grouped into one mesh, and grouped meshes smoothed.
struct ThreeDsImportFlags {
    int16_t grouping = 0;
    int16_t smoothing = 0;
    void Reset() { *this = ThreeDsImportFlags(); }
};
ThreeDsImportFlags &ThreeDs_Flags();

// What the filter hands over: its "GroupMesh" and "SmoothNormals" values.
struct ThreeDsFilterChoice {
    int16_t groupMesh = 1;
    int16_t smoothNormals = 1;
};

// The converter's texts of the last run (failures and notes), one after the other.
const std::string &ThreeDs_Messages();

// One face of the table: material index (-1 none yet), unit normal, corner count (3, 4, or 0
// for a face merged away) and corners into the vertex table.
struct ThreeDsFace {
    int32_t material = -1;
    Pt3D normal;
    int32_t count = 3;
    int32_t corners[4] = {0, 0, 0, 0};
};

// The face normal over the corners in order (edge last -> first first), made unit length when
// it is not zero.
Pt3D ThreeDs_FaceNormal(const ThreeDsFace &face, const std::vector<Pt3D> &vertices);
// One pass over neighbouring pairs (i, i + 1) merging those of one material, normals within
// tolerance, a shared edge in opposite directions and a convex enough quad; the faces merged
// away are removed. Answers how many pairs were merged.
int32_t ThreeDs_MergeTriangles(std::vector<ThreeDsFace> *faces, const std::vector<Pt3D> &vertices,
                               double tolerance = 0.01);

// The converter's entry: argv[0] the program name, options beginning with '-', then exactly
// one input file. 0 when the file was read and converted, 1 when reading failed, -1 when no
// argument follows the program name.
int16_t ThreeDs_ParseOptions(int argc, const char *const *argv);

// Converts the bytes of a file (named in the texts) with the default options. 0 when converted,
// 1 when the bytes are not a readable 3DS file.
int16_t ThreeDs_ReadBytes(const std::string& bytes, const std::string& name);

// Reads the file into the current document. With a filter choice the flags take its values
// first (smoothing only together with grouping). 1 when the file was read and converted, 0
// otherwise; a file that cannot be used is named in a box titled "Importing 3DS".
int16_t ThreeDsImport(const FileSpec *spec, const ThreeDsFilterChoice *filter);
// There is no 3DS writer: writes nothing, 0.
int16_t ThreeDsExport(const FileSpec *spec, const ThreeDsFilterChoice *filter);
