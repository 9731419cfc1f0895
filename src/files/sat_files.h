// SAT files and SAT text copies of the document: the export passes over the document's
// entities (bodies, kernel curves, group members, then other curves and points) in inches or
// the document's unit, and the import that turns a file's bodies and points into entities.
// The SAT/SAB codec underneath is the kernel's (kernel/sat/sat_body.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class AcisEntityList;
class DocumentStream;
class EntData;
class FileSpec;

// Writes the kernel entities of the current document's entity list to the open file:
//  - first pass, entities passing GEI_IsSavable(mode): solids and kernel surfaces (colour as
//    keep-all and colour flag), kernel curves (asWires, colour), groups' members;
//  - second pass when curvesAndPoints is set: other curves as kernel edges in their colour,
//    points of subtype 0 as kernel points at their first point.
// Version major.minor (4.0 to 16.0), text or binary (SAB), units 25.4 or, with docUnits, the
// document's unit (GEI_SaveInDocumentUnits). The file information goes back to its defaults
// afterwards. Returns 1 when something was written, 0 when there was nothing to write and -1
// when the write failed (reported once; the caller must not take the file as written).
// progressCount and last are kept for the callers' sake and change nothing.
int16_t GEI_ExportSAT(std::FILE* file, int16_t curvesAndPoints, int16_t textMode, int16_t mode,
                      int16_t major, int16_t minor, int32_t progressCount, int16_t asWires,
                      int16_t colour, int16_t docUnits, int16_t last);
// Writes the list at the current save version in the current document's unit: scaled copies
// (the list's own bodies are not touched) with the unit's units value, which is set back to
// 25.4 afterwards. True when the write succeeded.
bool GEI_SaveInDocumentUnits(const AcisEntityList& list, std::FILE* file, int16_t textMode);
// The SAT text of a list with the file information as it stands. A null list or path, or a
// file that cannot be created, does nothing; a failed write is reported. True when written.
bool GEI_SaveSatFile(const AcisEntityList* list, const char* path);

// The SAT text copy of the model before a native document's marker: every entity that is no
// member, curves and points included, in the document's unit, at the save version of the
// document format in force. True when something was written; a failed write is false (and
// reported) so that the document save fails instead of carrying half a copy.
bool GEI_WriteDocumentSatCopy(std::FILE* file);

// Writes one entity as a SAT text file at the given version (curves as wires, colours on) and
// answers 1 when that wrote data. When the text shows a variable-radius blend surface
// ("spline-surface" and "varblndsur" on one line), the file is written again from a copy of
// the entity converted to B-splines. The document's entity list is put back afterwards.
int16_t GEI_SatHasUnsupportedSurfaces(const char* path, EntData* entity, int16_t major, int16_t minor);

// The SAT reader. With a stream: the document branch (GEI_ImportSatBlock). Without one: the
// file of the specification, which must name a resolved folder (an unresolved one is not
// opened); its bodies and points become entities of the document
// (GEI_ImportSatFile). 1 when at least one kernel entity was read, else 0.
int16_t GEI_ImportSAT(const FileSpec* spec, DocumentStream* stream, int16_t textMode,
                      EntData* firstEntity, int16_t buildFlags);
// Reads a SAT or SAB file (every list it holds, one after the other), scales what it read to
// inches by each list's units, and builds entities from its bodies and kernel points. Bodies
// that cannot be read are skipped with a warning each. Returns the number of kernel entities
// that were read; 0 (with the reason in *error, the units set back to 25.4 and the document
// unchanged) when none. After a read the file information keeps the file's units.
int32_t GEI_ImportSatFile(const char* path, std::string* error);
// The factor that brings kernel entities read with the current file information's units to
// inches (1 when nothing is to be scaled).
double GEI_ScaleToSatUnits();

// Builders: each takes a kernel entity read from a file (and owns it from then on) and adds
// program entities to the document's entity list; 1 when it added one.
// A closed body becomes a solid (subtype 16); an open one a kernel surface per face (grouped,
// with the message 5270, when there are several); a wire body a curve per edge; a body of lone
// vertices a point per vertex.
int16_t GEI_BuildFromBody(BodyData* body);
int16_t GEI_BuildEntitiesFromBodies(BodyData* body, int16_t buildFlags);
int16_t GEI_BuildSolidFromBody(BodyData* body);
// A kernel surface (subtype 225, double-sided) holding the sheet; added to the group when one
// is given.
int16_t GEI_BuildSurfaceFromFace(BodyData* sheet, EntData* group);
// A curve entity from an edge of a body (the body stays the caller's).
int16_t GEI_BuildCurveFromEdge(const KernelRef& edge);
// A point entity at a kernel point's position / at a vertex of a body.
int16_t GEI_BuildPointFromApoint(const Pt3D& position, const KernelRgb* colour);
int16_t GEI_BuildPointFromVertex(const KernelRef& vertex);
