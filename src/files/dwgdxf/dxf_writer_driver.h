// The export of the open document (every object the export takes, or the selected ones) as a
// DXF or DWG drawing: the services, a new drawing database with the summary comment, the database
// filler with the unit factor, the write in the chosen version, and the clean-up.
#pragma once

#include <cstdint>

class EntData;
class FileSpec;

// Brackets of an export; they do nothing.
void DxfWriter_Begin();
void DxfWriter_End();

// The drawing-version code of a position of the filters' version list: 0 … 5 give 16, 19, 21,
// 23, 25, 27 (R12, R13, R14, R2000, R2004, R2007); any other position 27.
int32_t DxfWriter_GetDwgVersion(int32_t versionIndex);

// The drawing units per stored inch for a units code (1 inches, 2 feet, 4 millimetres,
// 5 centimetres, 6 metres; -1 and any other code 1.0).
double DxfWriter_UnitFactor(int16_t unitsCode);

// Writes the objects of the mode (2: every object the export takes, 3: the selected ones; the
// caller has marked them with MarkEntitiesForWrite) to the file: DXF when dxf is non-zero,
// DWG otherwise. True when the whole file was written. On any failure the error's text is
// logged once under modeling/files/DxfWriter, false is answered, and an existing target keeps
// its old bytes; no message is shown. The document is never changed. DWG is written as R13,
// R14, R2000, R2004 or R2007 (version indices 1 to 5, every index above 5 as R2007); index 0
// writes R13 with the oldest version's bodies (3D faces) and says on the message line that the
// drawing was written as Release 13.
bool DxfWriter_Export(const FileSpec& file, int16_t mode, uint8_t dxf, int16_t unitsCode,
                      int32_t versionIndex);

// Non-zero when an object that the export in this mode takes is a solid, a kernel surface or a
// kernel curve (what only DXF and later DWG versions keep). Changes nothing.
int16_t DxfWriter_CheckObjects(int16_t mode);
// The per-object test: sets the low bit of *flags when the entity is taken in this mode and is
// a solid, a kernel surface or a kernel curve.
void DxfWriter_CheckObject(EntData* entity, int16_t mode, int16_t* flags);
