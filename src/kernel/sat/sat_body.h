// Conversion between kernel bodies and SAT records: bodies to a SatFile (plane, cone, sphere,
// torus and B-spline surfaces; straight, ellipse and B-spline curves; ids and colours as
// attributes) and back. No OCCT in this header.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"
#include "kernel/sat/sat_tokens.h"

struct SatWriteOptions {
    int32_t major = 7;           // save version major.minor
    int32_t minor = 0;
    double units = 25.4;         // millimetres per model unit, into the header
    std::string product = "Zandor";
};

// Builds the records of the bodies (each one a top-level "body" record, in order). False with
// a message when a body cannot be written (nothing of it is half written then).
bool SatWriteBodies(const std::vector<const BodyData*>& bodies, const SatWriteOptions& options,
                    SatFile& out, std::string& error);

// The same with kernel points: top-level "point" records after the bodies.
bool SatWriteEntities(const std::vector<const BodyData*>& bodies, const std::vector<Pt3D>& points,
                      const SatWriteOptions& options, SatFile& out, std::string& error);

// One top-level body of a SAT file: a new body (caller owns it), or null with the reason
// (a surface or curve kind that cannot be converted, damaged records).
struct SatReadBody {
    BodyData* body = nullptr;
    std::string message;
};

// Converts every top-level "body" record (the first header.entityCount records, or every body
// record that nothing points to when the count is 0). Faces and edges get their "id"
// attributes, colours come from "rgb_color" attributes. Returns false only when the file has
// no body at all.
bool SatReadBodies(const SatFile& file, std::vector<SatReadBody>& out, std::string& error);

// Whole-buffer helpers: SAT text (binary false) or SAB.
bool SatSaveBodies(const std::vector<const BodyData*>& bodies, const SatWriteOptions& options,
                   bool binary, std::vector<uint8_t>& out, std::string& error);
bool SatSaveEntities(const std::vector<const BodyData*>& bodies, const std::vector<Pt3D>& points,
                     const SatWriteOptions& options, bool binary, std::vector<uint8_t>& out,
                     std::string& error);
// The faces, edges and vertices saved on their own (among the first header.entityCount
// records), each as a body of that one shape (null with the reason when it cannot be built);
// the types of saved wires, lumps, shells, loops and coedges go to *others.
std::vector<SatReadBody> SatReadTopShapes(const SatFile& file, std::vector<std::string>* others);
// The positions of the saved "point" records (among the first header.entityCount records);
// damaged ones are left out.
std::vector<Pt3D> SatReadTopPoints(const SatFile& file);
bool SatLoadBodies(const char* data, size_t size, std::vector<SatReadBody>& out, std::string& error,
                   SatHeader* header = nullptr);

// SatLoadBodies of many independent inputs, several at a time: result i is what
// SatLoadBodies(inputs[i]) answers, with its bodies and error text.
struct SatLoadResult {
    bool ok = false;
    std::vector<SatReadBody> bodies;
    std::string error;
};
// Every decoded body goes through the shape fixing, also those that come out whole (tests
// compare both paths).
void SatSetAlwaysHeal(bool always);

std::vector<SatLoadResult> SatLoadBodiesOfMany(const std::vector<std::pair<const char*, size_t>>& inputs);

// SatSaveBodies of many independent body lists, several at a time: result i holds what
// SatSaveBodies(inputs[i], options, binary) answers, with its bytes and error text. The bodies
// are only read.
struct SatSaveResult {
    bool ok = false;
    std::vector<uint8_t> bytes;
    std::string error;
};
std::vector<SatSaveResult> SatSaveBodiesOfMany(const std::vector<std::vector<const BodyData*>>& inputs,
                                               const SatWriteOptions& options, bool binary);

// ---- units of SAT files ----------------------------------------------------------------------
// The scale applied to copies written in a document's length unit and the units value written
// with them: feet (2, 3) 1/12 and 304.8, millimetres (4) 25.4 and 1, centimetres (5) 2.54 and
// 10, metres (6) 0.0254 and 1000, inches and every other code 1 and 25.4.
void SatScaleForUnitCode(int16_t unitCode, double* scale, double* units);
// The factor that brings a file of the given units value to inches: units / 25.4, -1 counting
// as millimetres; 1 when the units are within 0.0001 of 25.4; 0 for an unusable value.
double SatImportFactor(double units);
// A copy of the body scaled about the origin, ids and colours carried (caller owns it); null
// when the scale is not positive or the copy fails.
BodyData* SatScaledCopy(const BodyData* body, double scale);

// A SAT (text or binary) file of the bodies in a document unit (unit code as above).
bool SatExportFile(const std::vector<const BodyData*>& bodies, const char* path, int16_t major,
                   int16_t minor, int16_t unitCode, bool binary, std::string& error);
// The bodies of a SAT or SAB file, scaled to inches by the file's units (header given back).
bool SatImportFile(const char* path, std::vector<SatReadBody>& out, std::string& error,
                   SatHeader* header = nullptr);
