// The older Dorrin 3D model file: one DrmFile per open file (header, section offsets, class
// table, record-length index, write levels) and the import context that outlives one file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EntData;
class qenList;
struct DrmFile;
struct DrmSymbolRefs;   // the symbol reference list that the import's letter Y fills
struct DrmSymbolDef;
struct DrmStyle;        // a text, paragraph or hatch style of the file's style table

// The open modes the callers give.
constexpr int32_t kDrmModeRead = 0x40;
constexpr int32_t kDrmModeWrite = 0x80;
constexpr int32_t kDrmModeImport = 0x43;

// Phases of the section handlers.
enum DrmPhase : int32_t {
    kDrmPhaseRead = 11,
    kDrmPhaseWrite = 12,
    kDrmPhaseOpenedRead = 13,
    kDrmPhaseOpenedWrite = 14,
    kDrmPhaseCloseRead = 15,
    kDrmPhaseCloseWrite = 16,
};

constexpr uint32_t kDrmMagic = 0xABCDE0;
constexpr int32_t kDrmHeaderBytes = 64;
constexpr int32_t kDrmLevelBytes = 0x7F00;        // most bytes a write level holds
constexpr int32_t kDrmContinuation = 0x100000;    // a body length that names an index entry
constexpr int32_t kDrmMaxClasses = 2049;          // a class table this long is refused
constexpr int32_t kDrmMaxGroupDepth = 64;

struct DrmClassEntry {
    int16_t index = 0;     // the program's class index (DrmClassNames)
    uint16_t version = 0;
};

// One nesting level of the record writer.
struct DrmWriteLevel {
    std::vector<uint8_t> bytes;   // kept for the next record at this depth
    int32_t classPos = 0;
    int32_t contIndex = 0;        // 0: no continuation entry
};

struct DrmFile {
    char mode = 0;                // 'r' or 'w' once opened
    uint8_t output = 0;           // 0: the byte writers drop what they are given
    std::string path;
    uint32_t version = 0;
    std::FILE* stream = nullptr;
    int64_t size = 0;             // the file's size when opened for reading
    bool ended = false;           // a read went past the end: every later record answers -1
    uint32_t fileBytes = 0;
    uint32_t memoryBytes = 0;
    uint32_t encoded = 0;         // bytes the letters gave the writers (not the framing's own)
    int32_t cutDepth = 0;         // inside the framing's own writes
    std::vector<DrmClassEntry> classes;
    std::vector<uint16_t> layerMap;       // program layer per file layer index (read), or per
                                          // program layer number below 512 (write)
    std::vector<DrmWriteLevel> levels;    // levels[0] stands for the stream itself
    int32_t depth = 0;
    std::vector<DrmSymbolDef*> symbols;
    std::vector<std::shared_ptr<DrmStyle>> styles;   // the style table; position n is styles[n - 1]
    std::vector<uint32_t> lengths;        // the record-length index; entry 0 unused
    int32_t openMode = 0;
    uint8_t subVersion = 0;
    uint32_t offsets[7] = {};             // section offsets by section id (1..6)
    int64_t recordEnd = -1;               // the end of the record being read (-1: none)
    bool cut = false;                     // a read reached the record's end: the record's
                                          // later reads answer -1 until it is left
    int64_t readAt = -1;                  // the read position while a record bounds the reads
                                          // (-1: ask the stream); every seek goes through
                                          // DrmSeek, which forgets it
};

using DrmGroupLetter = std::function<int32_t(DrmFile*, int32_t count, EntData** group)>;
using DrmSymbolRefsLetter = std::function<int32_t(DrmFile*, int32_t count, DrmSymbolRefs* refs)>;

// The state of one import that the sections and record readers share: the file's size, whether
// its coordinates are millimetres, the import's own letters and the layer map of the file
// being read. Reset by every open, so a failed open leaves nothing for the next one.
struct DrmImportContext {
    int64_t fileSize = 0;
    bool millimetres = false;
    DrmGroupLetter groupLetter;
    DrmSymbolRefsLetter symbolRefsLetter;
    int32_t groupDepth = 0;
    std::vector<uint16_t> layerMap;
    bool withFilterOptions = false;   // the import dialog's options (File > Open runs without)
    bool displayAllLayers = false;
    bool readingSymbol = false;
    int16_t fileClassVersion = 12;    // the import's current version of class 60 ("file")
    qenList* importList = nullptr;    // the import's new entities (not owned)

    // The settings of one import (the filter's options, or those of File > Open).
    int16_t createLayers = 1;
    int16_t keepEmptyLayers = 1;
    int16_t autoHeal = 0;
    int16_t autoFeatureRecognition = 0;
    // What the record readers share while one import runs.
    int32_t forcedLayer = -1;         // -1: each record's own layer
    EntData* currentGroup = nullptr;  // the group whose members are being read
    uint16_t modelNumber = 0;         // the upper half of each new entity's model tag
    uint8_t arrowKind = 0;            // the arrow state of lines and arcs, last read
    float arrowSize = 0.0f;
    std::shared_ptr<DrmStyle> lastStyle;   // the style record read last, until a reference takes it
    // The collecting lists of the solid and surface readers (null while none is open).
    qenList* solidList = nullptr;
    qenList* faceList = nullptr;
    qenList* surfaceList = nullptr;
    bool discardSurfaceEntities = false;
    std::vector<EntData*> symbolEntities;  // the members of the file's symbol definitions
    std::vector<EntData*> symbols;         // the symbol definitions made of them
    EntData* currentSymbol = nullptr;      // the definition whose members are being read
    int32_t symbolDepth = 0;               // the group depth of the definition's own members
    // The trim lists of the volume being read, one per surface (null outside a volume).
    std::vector<std::vector<EntData*>>* trimCollection = nullptr;
    int16_t modelLayerShown = 1;      // 1 until a model that holds a record was read
    int32_t recordCountdown = 100;    // records until the memory display is refreshed
    bool viewsRead = false;           // a view of a sheet was read: tagged entities are members

    // Back to the settings of File > Open (no filter options).
    void ResetImportSettings();
    void ResetFileState();
    void ResetLetters();
    void Reset();
};
DrmImportContext& DrmImport();

uint32_t DrmSwap32(uint32_t value);

// 1 when the file looks like a model of this format; error 0 ok, 1 cannot be opened, 2 fewer
// than 64 bytes, 3 wrong magic, 4 version 8 or above.
int16_t DrmFile_CheckPath(const char* path, int16_t* errorOut);
class FileSpec;
int16_t DrmFile_Check(const FileSpec& spec, int16_t* errorOut);

// 1 and the new file in *out on success, else 0 (everything released).
int16_t DrmFile_Open(DrmFile** out, const char* path, int32_t pathLength, int32_t mode);
// Completes a written file (end marker, sections, header) and releases everything.
int16_t DrmFile_Close(DrmFile* file);
void DrmFile_RunPhase(DrmFile* file, int32_t phase);
// A file over an open stream without header or sections (the stream is owned and closed by
// DrmFile_Close); mode 'r' or 'w'.
DrmFile* DrmFile_FromStream(std::FILE* stream, char mode);

int32_t DrmFile_FindClass(DrmFile* file, int16_t classIndex, bool add);
uint16_t DrmFile_ClassVersion(DrmFile* file, int16_t classIndex, uint16_t defaultVersion);
int16_t DrmClassIndexFromName(const char* name);
void DrmClassNameFromIndex(int16_t index, int32_t bufferLength, char* buffer);

// Bytes between the read position and the end of the record being read, or of the file
// outside a record (0 when writing).
int64_t DrmBytesLeft(DrmFile* file);
// The read position, and a seek to an absolute one (the stream's error state cleared); false
// when the stream cannot seek there.
int64_t DrmTell(DrmFile* file);
bool DrmSeek(DrmFile* file, int64_t position);
// Bounds the reads to a record that ends at end: a read that would pass it delivers nothing
// and fails the record's later reads. Answers the bound it replaces, for DrmLeaveRecord.
int64_t DrmEnterRecord(DrmFile* file, int64_t end);
// The bound before the record again; true when the record's reads stayed within it.
bool DrmLeaveRecord(DrmFile* file, int64_t outerEnd);

int32_t DrmSection_Classes(DrmFile* file, int32_t phase);
int32_t DrmSection_Index(DrmFile* file, int32_t phase);
int32_t DrmSection_Layers(DrmFile* file, int32_t phase);
int32_t DrmSection_Symbols(DrmFile* file, int32_t phase);
int32_t DrmSection_HeaderVars(DrmFile* file, int32_t phase);
int32_t DrmSection_Views(DrmFile* file, int32_t phase);

struct DrmSectionEntry {
    int32_t id;
    int32_t (*handler)(DrmFile*, int32_t);
};
// In writing order; read from the last entry to the first.
extern const DrmSectionEntry DrmSectionTable[7];
