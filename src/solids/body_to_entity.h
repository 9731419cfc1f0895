// New entities for kernel bodies: a closed body becomes a solid, an open body of faces a kernel
// surface, a body of edges alone a kernel curve; and the SAT or SAB file of one body read into
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/kernel_types.h"

class ACurveClass;
class ASurfClass;
class SolidClass;

// A new solid (closed body), kernel surface (faces, open) or kernel curve (edges only) holding
// the body; 1 when one was made. The entity is not added to any document.
int16_t GEI_BodyToEntity(BodyData* body, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve);
// Reads a SAT or SAB file; when it holds exactly one body, GEI_BodyToEntity on it. 1 when an
// entity was made; 0 otherwise (not reported), with the reader's message in *message when
// given. Bodies read and not used are deleted.
int16_t GEI_ReadSatBody(const char* path, SolidClass** solid, ASurfClass** surface,
                        ACurveClass** curve, std::string* message = nullptr);
// The same for SAT text or SAB bytes in memory. The body keeps the lengths as they are
// written (the header's units are not applied: the caller knows the units of the data).
int16_t GEI_ReadSatBodyFromBytes(const char* data, size_t size, SolidClass** solid,
                                 ASurfClass** surface, ACurveClass** curve,
                                 std::string* message = nullptr);
