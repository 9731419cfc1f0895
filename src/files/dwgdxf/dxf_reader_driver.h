// The import of a DXF (and, once its reader is in, DWG) drawing into the open document: the
// import log, the converter registry, the read, the unit factor, the walk, the scaling into
// inches, the append to the document and the removal of the layers the import left empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class FileSpec;

namespace drawing {
class Database;
}

// The texts of the question whether to show the import log (text and title).
inline constexpr uint32_t kImportLogQuestion = 5766;
inline constexpr uint32_t kImportLogQuestionTitle = 5795;
// The question when the import left entities out: it names their number (%d).
inline constexpr uint32_t kImportLogLossQuestion = 5774;

// Brackets of an import; they do nothing.
void DxfReader_Begin();
void DxfReader_End();

// Imports the drawing of the file. unitMode: 1 inches, 2 feet, 4 millimetres, 5 centimetres,
// 6 metres, -1 as the drawing's $INSUNITS says (any other value: factor 1). True when the walk
// finished and its objects were appended to the document; on failure nothing is added, and the
// layers the import made are removed again unless they hold entities.
bool DxfReader_Import(const FileSpec& file, int16_t unitMode, bool createLayers,
                      bool keepEmptyLayers, bool displayAllLayers);

// The steps after the read for a database in hand (the converter registry initialised): unit
// factor, walk, units and scaling, append, empty-layer removal. Raises the database's Error
// when the walk fails; nothing is added then, and the layers it made and left empty are gone.
bool DxfReader_ImportDatabase(const drawing::Database& db, int16_t unitMode, bool createLayers,
                              bool keepEmptyLayers, bool displayAllLayers);
// The drawing units in one inch for a unit mode (1 inches, 2 feet, 4 millimetres, 5 centimetres,
// 6 metres; any other code inches), shared by the import and the export.
double Dxf_DrawingUnitsPerInch(int16_t unitMode);
// The inches of one drawing unit for the unit mode (-1: the drawing's $INSUNITS).
void DxfReader_GetUnitFactor(const drawing::Database& db, int16_t unitMode, double* factor);
// The inches of one drawing unit of an $INSUNITS code; the codes read as another unit write
// their note to the import log.
void DxfReader_InsUnitsFactor(int32_t insUnits, double* factor);
// Mode 1 records the layers without entities in the list; mode 0 removes every layer without
// entities that is not in the list (never the current one).
void DxfReader_TrackEmptyLayers(int16_t mode, std::vector<uint16_t>* list);
// Scales an object about the origin by the factor (a symbol instance only its points: its
// definition's members are scaled in the definition); null is ignored.
void DxfReader_ScaleObject(EntData* entity, double factor);

// The path of the last import's log (empty before the first or when no log could be kept).
const std::string& DxfReader_LogPath();
