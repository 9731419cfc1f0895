// The import of Rhino 3DM files into the open document: the file read into the model record,
// the whole model written as a text dump ("3dmInputResults.txt" in the temporary folder) while
// the layers are made and each object is converted (NURBS curves, lines, poly curves, points
// and untrimmed NURBS surfaces, scaled from the file's unit to inches, on their layers in their
// colours), and a summary box of the objects that were not converted.
#pragma once

#include <cstdint>
#include <string>

#include "files/rhino3dm/rhino_model.h"

class EntData;
class FileSpec;

// The filter's two options.
struct Rhino3dmOptions {
    int16_t curveOption = 0;   // 0: parameter-space trim curves preferred, 1: model-space
    int16_t autoHeal = 0;
};

// Objects not converted, by category.
struct Rhino3dmSkipCounts {
    int32_t curves = 0, surfaces = 0, breps = 0, points = 0, annotations = 0, meshes = 0,
            other = 0;
    bool Any() const {
        return curves || surfaces || breps || points || annotations || meshes || other;
    }
};

// The state of the last import: its counters and option flags (kept until the next import).
struct Rhino3dmImportState {
    Rhino3dmSkipCounts skipped;
    int16_t preferParameterTrims = 1;
    int16_t autoHeal = 0;
};
const Rhino3dmImportState& Rhino3dm_LastImport();
// Back to the state before any import (counters 0, the options' defaults).
void Rhino3dm_ResetLastImport();

// Reads the file of the specification (folder and name joined), dumps and converts it, shows
// the summary. A file that cannot be read or is damaged is said once in a message box; the
// dump is written in every case. 1 when the object table was read to its end, else 0.
int16_t Rhino3dm_Import(const FileSpec& spec, const Rhino3dmOptions& options);

// Where the dump goes: the temporary folder's "3dmInputResults.txt".
std::string Rhino3dm_DumpPath();

// The summary of the counters (at most 1024 characters; empty when every counter is 0): the
// non-zero ones in counter order, each line but the curves' beginning with a line feed.
std::string Rhino3dm_SummaryText(const Rhino3dmSkipCounts& counts);

// The factor the converted entities are scaled by: 1 when it is 1, otherwise every point
// transformed by the uniform scale.
void Rhino3dm_ScaleEntity(EntData* entity, double factor);

// The knot vector of a 3DM curve or surface direction (order + count - 2 knots) in the full
// form the kernel records hold (count + order): the end knots repeated once more. A vector
// already in the full form is kept; any other count is refused (false).
bool Rhino3dm_FitKnots(int32_t order, int32_t count, std::vector<double>* knots);
