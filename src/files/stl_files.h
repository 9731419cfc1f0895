// STL files and the document: the ASCII and binary writers of meshes, solids and kernel
// surfaces (faceted with the parameters the mesh question gives), and the reader that turns an
// STL file's triangles into mesh entities.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/kernel_types.h"

class EntData;
class FileSpec;

// The question that asks for the faceting parameters of an export (the Mesh Parameters
// dialog). The interface installs it; entity is the last qualifying solid or kernel surface.
// True after OK with the five values in *params (mode in params->spare as 0.0 or 1.0).
class StlMeshQuestion {
public:
    virtual ~StlMeshQuestion() = default;
    virtual bool Ask(EntData* entity, int16_t mode, FacetParams* params) = 0;
};
// Installs a question (null: none); answers the one installed before.
StlMeshQuestion* STL_InstallMeshQuestion(StlMeshQuestion* question);

// Whether the entity is written under the mode (3 the selection, any other value all):
// displayable, selected with mode 3, and a mesh, solid or kernel surface.
bool StlIsExportable(EntData* entity, int16_t mode);

// Asks for the faceting parameters with the entity's starting values (through the installed
// question; without one the entity's own parameters are taken as they are) and, after OK,
// facets every qualifying solid and kernel surface with them. Non-zero after OK.
int16_t StlExport_GetMeshParams(EntData* entity, int16_t mode);

// Writes the qualifying entities as an ASCII STL file (one solid block per entity, "\r\n"
// line ends) or a binary one, coordinates in the document's unit. Nothing qualifying shows a
// message box; Cancel of the mesh question writes nothing; the target is replaced only by a
// whole file. 1 when the file was written, else 0 (an existing file is then untouched).
int16_t StlWriteAscii(const FileSpec& spec, int16_t mode);
int16_t StlWriteBinary(const FileSpec& spec, int16_t mode);

// The factor that turns a binary file's coordinates into inches: index 0 inch, 1 foot,
// 2 millimetre, 3 centimetre, 4 metre; any other index keeps the factor of the read before.
float StlUnitFactor(int16_t unitsIndex);

// Whether the file's bytes are read as binary STL: the size fits the header's count, or the
// file does not open as an ASCII solid and a byte among 84 ... 211 is above 127.
bool StlIsBinary(const std::string& bytes);

// Reads the STL file into the current document: every triangle of a binary file into one mesh
// (scaled by the units index), each ASCII solid block into a mesh of its own (taken as inches).
// A binary file whose size does not fit whole records is refused with a message box, and so is
// a damaged ASCII file, with the first damaged line's number (text 5789); with skipDamaged its
// damaged facets are dropped instead and counted in a message box (text 5790). 1 when the file
// was read, 0 when it could not be opened or was refused (nothing added).
int16_t StlRead(const FileSpec& spec, int16_t unitsIndex, bool skipDamaged = false);
