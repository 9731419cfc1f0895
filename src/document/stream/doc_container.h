// The container of a native document: the optional kernel text copy, the marker, the type-size
// bytes and the fixed-width header (six text lines in the ASCII form), the product-tag table
// the header refers to, the header version of each format version and the recognition of a
// binary document when it is opened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

class DocumentStream;

// One row of the product-tag table.
struct ProductTag {
    int id = 0;
    std::string tag;
    int scrambleFlag = 0;
    std::string key;
};

// Rows 1 to 3 (other editions) are settings with empty defaults: a row with an empty tag is
// never found by a header, and a scrambled row without a key is refused by the header reader.
void STRM_SetProductTagRow(int id, const std::string& tag, const std::string& key);
// Back to the built-in table, the program's row 0 selected, no document row, no header values.
void STRM_ResetContainer();

bool STRM_SetProductRow(int id, int which);
const ProductTag* STRM_FindProductTag(int id);
const ProductTag* STRM_LookupProductTag(const char* tag);
int STRM_ResolveProductId(int id);
bool STRM_IsKnownProduct(int id);
int STRM_GetScrambleFlag(int id);
const char* STRM_GetScrambleKey(int id);
bool STRM_GetProductId(int* out, int which);

// Ten times the header version written for a document format version (82.4 for 8.24).
double FILE_VersionNumberForFormat(int16_t formatVersion);
// The number (ten times the header version) the next header write shows.
void STRM_SetHeaderVersion(double value);
void STRM_SetHeaderName(const char* text);
// The date field's text (24 characters, the ctime form without its line end) for a time.
std::string STRM_FormatHeaderDate(std::time_t when);
// Fixes the time the next headers show (tests); 0 goes back to the clock.
void STRM_SetHeaderTime(std::time_t when);

// The binary prologue: the kernel text copy when due, the marker and the type sizes.
int STRM_WritePrologue(DocumentStream* s, int16_t formatVersion);
// The kernel text copy is written through this hook (format 8 and above with the
// "SaveWithSATFile" preference on); it answers true when it wrote the SAT text.
using SatCopyWriter = std::function<bool(std::FILE*)>;
void STRM_SetSatCopyWriter(SatCopyWriter writer);
void STRM_SetSaveWithSatFile(bool on);

// Finds the marker at the current position, after a kernel text copy or at byte 128; true with
// the stream placed after the type-size bytes.
bool STRM_ProbeDocument(DocumentStream* s);
// Writes (mode 21) or reads the header; a read selects the document's product row and answers
// 0 when the header is implausible (a scrambled row without its key). Answers 1 on success.
int STRM_Header(DocumentStream* s, uint8_t type, int16_t mode, double* versionOut);
int STRM_PatchHeaderTotal(DocumentStream* s, uint8_t type, int32_t total);
int32_t STRM_GetHeaderTotal();
