// The import of older Dorrin 3D model files into the open document: the record reader with its
// resynchronisation, the dispatch of records to the readers of their classes, the group and
// symbol reference letters, the leading data, the model list and the finish that adds what was
// read to the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/drm/drm_file.h"

class EntData;
class FileSpec;
class qenList;

// The options of the import dialog's filter.
struct DrmImportOptions {
    int16_t createLayers = 1;
    int16_t keepEmptyLayers = 0;
    int16_t displayAllLayers = 1;
    int16_t autoHeal = 1;
    int16_t autoFeatureRecognition = 0;
};

// Brings the file into the open document: with the filter's options (the layers the filter
// chooses, the file's current layer left alone), or without (File > Open: the file's layers and
// current layer, empty layers kept). 1 when the file was read; 0 when it could not be opened or
// is not a file of this format, the user told once why and nothing added.
int16_t DrmFile_Import(const FileSpec& spec, const DrmImportOptions* options);

// Reads one record and runs the reader of its class; answers the class (0 when it had none).
// *status becomes -1 when the stream ended or broke (the end marker included), and is left
// alone otherwise. A record a reader read too little or too much of is skipped to its end.
int16_t DrmReadRecord(DrmFile* file, int16_t* status);
// Runs the reader of the class on the record body at the read position.
void DrmDispatchRecord(int16_t classIndex, DrmFile* file);

// The import's letters: G (count groups of records, each a group entity stored through the
// argument) and Y (symbol reference lists). Each answers the file bytes it consumed.
int32_t DrmReadGroups(DrmFile* file, int32_t count, EntData** groups);
int32_t DrmReadSymbolRefs(DrmFile* file, int32_t count, DrmSymbolRefs* refs);
// The symbol names a Y list gives, one per slot (empty where it gave none).
struct DrmSymbolRefs {
    std::vector<std::string> names;
    size_t cursor = 0;
};

// Reads and drops the leading data blocks.
int32_t DrmSkipBlobs(DrmFile* file);

// ---- the model part ----

// Starts (start 1) or ends (0) the import state; on starting, unless empty layers are kept,
// the layers that are empty already are noted in emptyBefore so that the finish keeps them.
int16_t DrmImport_Begin(int16_t start, std::vector<uint16_t>* emptyBefore);
// The document part after the leading data: the model list, each model with its records
// (and, when there are several, a layer of its own). *handled 1; out, when given, receives the
// model count (int32_t). 0 when a model could not be read (the models before it are in).
int16_t DrmImport_ReadDocument(DrmFile* file, void* out, int16_t* handled);
// Adds the imported entities to the document (scaled by 1/25.4 for a millimetre file), removes
// the layers the import made and left empty unless they are kept, and ends the import state.
int16_t DrmFile_FinishImport(std::vector<uint16_t>* emptyBefore, int32_t zero, qenList* imported,
                             qenList* viewCopies);
