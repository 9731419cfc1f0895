// The document stream: a buffered file handle with a stream type through which every persistent
// record writes and reads itself, as ASCII text or as big-endian binary, plus no-case name order.
#pragma once

#include "base/name_order.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

// Stream types. 1 and 10 carry typed values as text, 2 and 11 as big-endian binary.
constexpr uint8_t STRM_ASCII_DOCUMENT = 1;
constexpr uint8_t STRM_BINARY_DOCUMENT = 2;
constexpr uint8_t STRM_RAW_BINARY = 4;
constexpr uint8_t STRM_PLAIN_ASCII = 10;
constexpr uint8_t STRM_PLAIN_BINARY = 11;
constexpr uint8_t STRM_TEXT = 13;
constexpr uint8_t STRM_RAW_BINARY16 = 16;

// Open modes.
constexpr int16_t STRM_MODE_READ = 20;
constexpr int16_t STRM_MODE_WRITE = 21;

struct DocumentMemoryFile;

// The open file and the text-form state that belongs to it. Made by STRM_OpenFile (or, for
// callers that already hold a file, by the constructor, which takes ownership of it) and
// destroyed by STRM_CloseFile.
class DocumentStream {
public:
    DocumentStream(std::FILE* file, uint8_t type);
    ~DocumentStream();
    // Closes the file; answers 0, or EOF when what was written could not all reach the disk.
    int Close();
    // Writes what is held so far to the disk and syncs it; 0, or -1 on a failure.
    int SyncToDisk();
    DocumentStream(const DocumentStream&) = delete;
    DocumentStream& operator=(const DocumentStream&) = delete;

    // The underlying file, for callers that write their own text (type 13) or test the file's
    // error indicator after a run of writes.
    std::FILE* GetFile() const { return file_; }
    uint8_t GetType() const { return type_; }
    // Group nesting depth of the ASCII form: values are followed by a blank above 0 and by a
    // line end at 0.
    int GetDepth() const { return depth_; }
    // True when the last typed read found no data (end of file, a file error, or text that is
    // not a number where one was expected).
    bool LastReadFailed() const { return lastReadFailed_; }

private:
    friend struct DocumentStreamAccess;
    std::FILE* file_;
    // Set when the file is written through memory (see STRM_OpenFile): the descriptor of the
    // file on the disk that a sync writes to.
    DocumentMemoryFile* memory_ = nullptr;
    uint8_t type_;
    int depth_ = 0;
    // Set after a number was scanned from inside a line: its separator blank is still unread.
    bool afterInlineNumber_ = false;
    bool lastReadFailed_ = false;
};

// Opening and closing. Answers null when the type or mode is not valid or the file cannot be
// opened. versionOut and processHeader belong to the document container around types 1 and 2.
DocumentStream* STRM_OpenFile(uint8_t type, int16_t mode, const char* path, double* versionOut,
                              int16_t processHeader);
int STRM_CloseFile(DocumentStream* s, uint8_t type);
// Why the system refused a call of the stream opened last on this thread (an errno value: the
// first call that failed, from its open to its close), 0 when none failed. A write that failed
// for a reason of its own (a record that could not be made) leaves it 0.
int STRM_SystemError();
int STRM_Flush(DocumentStream* s);

// Typed values. Writes answer the number of bytes or characters written (0 for a null stream
// or a type without typed values); reads answer the value, 0 when there is none.
int STRM_WriteBool(DocumentStream* s, uint8_t type, int16_t value);
int16_t STRM_ReadBool(DocumentStream* s, uint8_t type);
int STRM_WriteByte(DocumentStream* s, uint8_t type, uint8_t value);
uint8_t STRM_ReadByte(DocumentStream* s, uint8_t type);
int STRM_WriteShort(DocumentStream* s, uint8_t type, int16_t value);
int16_t STRM_ReadShort(DocumentStream* s, uint8_t type);
int STRM_WriteInt(DocumentStream* s, uint8_t type, int32_t value);
int32_t STRM_ReadInt(DocumentStream* s, uint8_t type);
int STRM_WriteLong(DocumentStream* s, uint8_t type, int32_t value);
int32_t STRM_ReadLong(DocumentStream* s, uint8_t type);
int STRM_WriteHex32(DocumentStream* s, uint8_t type, uint32_t value);
uint32_t STRM_ReadHex32(DocumentStream* s, uint8_t type);
int STRM_WriteFloat(DocumentStream* s, uint8_t type, float value);
float STRM_ReadFloat(DocumentStream* s, uint8_t type);
int STRM_WriteDouble(DocumentStream* s, uint8_t type, double value);
double STRM_ReadDouble(DocumentStream* s, uint8_t type);

// Texts. A fixed-width field: binary writes exactly width bytes (the text, then zero bytes);
// ASCII writes the text up to its terminator (at most width characters) and a line end. The
// read stores at most width characters and, in ASCII, a terminator (the area then holds
// width + 1 bytes); it answers the length read, or -1 when nothing could be read.
int STRM_WriteChars(DocumentStream* s, uint8_t type, const char* text, int32_t width);
int32_t STRM_ReadChars(DocumentStream* s, uint8_t type, char* area, int32_t width);
// STRM_ReadChars of a field whose record gives its text's byte count: in ASCII streams a
// document of an earlier version wrote a text with line breaks as it was, over several lines,
// and such a text is read by its count (count < 0: unknown, as STRM_ReadChars).
int32_t STRM_ReadCharsOfLength(DocumentStream* s, uint8_t type, char* area, int32_t width,
                               int32_t count);
// The next text item of an ASCII stream read as a text of an earlier version that spans the
// given number of lines (its line breaks kept as they are in the file), ending at or before the
// position limit (-1: anywhere). False, with the position undefined, when the item is of the
// counted form, or the file or the limit comes first. A reader that knows where its record
// ends tries the number of lines that ends it there.
bool STRM_ReadEarlierTextLines(DocumentStream* s, uint8_t type, int32_t lines, int64_t limit,
                               std::string* text);
// Length-prefixed text (a 16-bit length; texts longer than 32767 characters are cut).
int STRM_WriteString(DocumentStream* s, uint8_t type, const char* text);
// Reads into an area of size bytes, keeping at most size - 1 characters and a terminator;
// the whole stored text is consumed. Answers the number of characters kept.
int32_t STRM_ReadString(DocumentStream* s, uint8_t type, char* area, int32_t size);
int STRM_WriteStdString(DocumentStream* s, uint8_t type, const std::string& text);
std::string STRM_ReadStdString(DocumentStream* s, uint8_t type);

// Raw byte runs: hexadecimal lines (40 bytes to a line) in ASCII streams, the bytes themselves
// in types 2, 4 and 11. Both answer the number of bytes written or obtained.
int32_t STRM_WriteHexBytes(DocumentStream* s, uint8_t type, const void* bytes, int32_t count);
int32_t STRM_ReadHexBytes(DocumentStream* s, uint8_t type, void* area, int32_t count);
// Reads count raw bytes from a raw binary stream; true when all of them came (0 succeeds).
bool FILE_ReadRawBytes(DocumentStream* s, int32_t count, void* area);
// Writes length bytes unchanged to a raw binary stream when length > 0; returns 1.
int16_t FILE_WriteRawBytes(DocumentStream* file, int32_t length, const void* bytes);

// Labelled groups (ASCII types only; nothing in the other types).
int STRM_WriteGroupBegin(DocumentStream* s, uint8_t type, const char* label);
int STRM_WriteGroupEnd(DocumentStream* s, uint8_t type);
int STRM_ReadGroupBegin(DocumentStream* s, uint8_t type);
int STRM_ReadGroupEnd(DocumentStream* s, uint8_t type);

// Length-prefixed blocks (types 1 and 2). BeginBlock answers the position of the length field,
// which EndBlock patches with the block's length in bytes (the field included).
int64_t STRM_BeginBlock(DocumentStream* s, uint8_t type);
int STRM_EndBlock(DocumentStream* s, uint8_t type, int64_t start);
int32_t STRM_ReadBlockLength(DocumentStream* s, uint8_t type);
// Moves to an absolute byte position; 0 on success, -1 for a null stream or a failed seek.
int STRM_Seek(DocumentStream* s, uint8_t type, int64_t position);

// The page-format record of the PDF page settings: six doubles (width, height, top, bottom,
// left and right margins), two flags and a 32-bit index.
struct OptionRecord {
    double width = 0.0;
    double height = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
    uint8_t standardSize = 0;
    uint8_t fitToDrawing = 0;
    int32_t sizeIndex = 0;
};
// An ordered set of 16-bit keys (for one page: its layer numbers).
using KeySet = std::set<int16_t>;

int STRM_WriteOptionRecord(DocumentStream* s, uint8_t type, const OptionRecord& record);
// Reads a record; a record whose version is not 1 leaves `record` untouched and answers 0.
int16_t STRM_ReadOptionRecord(DocumentStream* s, uint8_t type, OptionRecord* record);
int STRM_WriteOptionRecordList(DocumentStream* s, uint8_t type,
                               const std::vector<OptionRecord>& list);
// Appends the records read; stops at a record it cannot read. Answers the number appended.
int32_t STRM_ReadOptionRecordList(DocumentStream* s, uint8_t type, std::vector<OptionRecord>* list);
int STRM_WriteKeySet(DocumentStream* s, uint8_t type, const KeySet& keys);
int32_t STRM_ReadKeySet(DocumentStream* s, uint8_t type, KeySet* keys);
int STRM_WriteKeySetList(DocumentStream* s, uint8_t type, const std::vector<KeySet>& list);
int32_t STRM_ReadKeySetList(DocumentStream* s, uint8_t type, std::vector<KeySet>* list);
