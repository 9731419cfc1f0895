// Conversion between kernel bodies and SAT records: bodies to a SatFile (plane, cone, sphere,
// torus and B-spline surfaces; straight, ellipse and B-spline curves; ids and colours as
// attributes) and back. No OCCT in this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/kernel_types.h"
#include "kernel/sat_tokens.h"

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
bool SatLoadBodies(const char* data, size_t size, std::vector<SatReadBody>& out, std::string& error,
                   SatHeader* header = nullptr);
