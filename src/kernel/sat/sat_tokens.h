// The token layer of SAT (text) and SAB (binary) save files: header, records of typed tokens,
// parsing and writing of both forms. Knows nothing of geometry; bounds-checked on every read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SatTokKind : uint8_t {
    Int,        // integer
    Real,       // double
    Pointer,    // $n, a record index (-1 for none)
    Ident,      // a bare word: forward, reversed, single, I, ...
    String,     // a counted string (@n text, or a SAB string tag)
    Logical,    // a binary true/false token (SAB); text holds the word when known
    Position,   // three doubles (SAB position/vector tags); text form writes three reals
    SubOpen,    // {
    SubClose,   // }
};

struct SatToken {
    SatTokKind kind = SatTokKind::Int;
    int64_t i = 0;           // Int, Pointer, Logical (0/1)
    double d[3] = {0, 0, 0}; // Real (d[0]), Position
    std::string text;        // Ident, String, Logical word

    static SatToken Int(int64_t v) { SatToken t; t.kind = SatTokKind::Int; t.i = v; return t; }
    static SatToken Real(double v) { SatToken t; t.kind = SatTokKind::Real; t.d[0] = v; return t; }
    static SatToken Ptr(int64_t v) { SatToken t; t.kind = SatTokKind::Pointer; t.i = v; return t; }
    static SatToken Word(std::string w) { SatToken t; t.kind = SatTokKind::Ident; t.text = std::move(w); return t; }
    static SatToken Str(std::string w) { SatToken t; t.kind = SatTokKind::String; t.text = std::move(w); return t; }
    static SatToken Open() { SatToken t; t.kind = SatTokKind::SubOpen; return t; }
    static SatToken Close() { SatToken t; t.kind = SatTokKind::SubClose; return t; }
    // A two-valued word: value 1 is the second word (reversed, double, ...).
    static SatToken Logic(bool v, std::string word) {
        SatToken t; t.kind = SatTokKind::Logical; t.i = v ? 1 : 0; t.text = std::move(word); return t;
    }
};

struct SatRecord {
    std::string type;              // "body", "plane-surface", "id_attribute-st-attrib", ...
    std::vector<SatToken> tokens;  // everything between the type and the terminator
};

struct SatHeader {
    int32_t version = 700;   // major * 100 + minor * 10 + point; for ASM data the save version
                             // whose record layout it follows
    int32_t asmVersion = 0;  // the version an ASM (ShapeManager) file gives (21200, 21800 ...);
                             // 0 for ACIS data
    int32_t recordCount = 0; // 0: the end marker closes the data
    int32_t entityCount = 0; // entities of the saved list (their records come first)
    int32_t flags = 0;       // bit 0: history saved
    std::string product = "Zandor";
    std::string acisVersion = "ACIS 7.0 NT";
    std::string date;
    double units = 25.4;     // millimetres per model unit
    double resabs = 1e-6;
    double resnor = 1e-10;

    int32_t Major() const { return version / 100; }
};

struct SatFile {
    SatHeader header;
    std::vector<SatRecord> records;
};

inline constexpr char kSabMagic[] = "ACIS BinaryFile";  // 15 bytes, no terminator in the file
inline constexpr size_t kSabMagicSize = 15;

// The save version whose record layout data of a header version follows: ACIS versions are
// their own; the ASM versions (20000 and above: 21200, 21800, 22300 ...) of drawings from R2007 on
// come from the ShapeManager branch of ACIS 7.0 and keep its layout (700). 0 for a version
// outside 100 to 100000.
int32_t SatLayoutVersion(int64_t headerVersion);

// Parses SAT text (ACIS or ASM: "End-of-ASM-data" closes ASM data). False with a message for damaged input (never reads past size).
// Consumed bytes (through the end marker) go to *used.
bool SatParseText(const char* data, size_t size, SatFile& out, std::string& error,
                  size_t* used = nullptr);
// Writes SAT text, one record a line, closed by the end marker.
std::string SatWriteText(const SatFile& file);
// True when the bytes start with the SAB magic.
bool SatIsBinary(const char* data, size_t size);
// Parses SAB (little-endian tagged tokens). Consumed bytes (through the end marker) go to *used.
bool SatParseBinary(const char* data, size_t size, SatFile& out, std::string& error,
                    size_t* used = nullptr);
// Whether SatParseBinary would take the bytes, and the bytes it would consume (*used), without
// keeping the records: the extent of SAB data inside a larger stream.
bool SatBinaryExtent(const char* data, size_t size, size_t* used, std::string& error);
std::vector<uint8_t> SatWriteBinary(const SatFile& file);
// Either form, by the magic.
bool SatParse(const char* data, size_t size, SatFile& out, std::string& error, size_t* used = nullptr);

// The largest SAT or SAB file read.
inline constexpr uint64_t kSatMaxFileBytes = uint64_t(1) << 31;
// Whether the bytes start as a SAT text or SAB file: the magic of the binary form or four
// numbers, and a version between 100 and 100000.
bool SatHeaderLooksRight(const char* data, size_t size);
// Reads a SAT or SAB file: its first bytes, checked with SatHeaderLooksRight, then the rest
// (at most kSatMaxFileBytes). False with a message when it cannot be read or is not one.
bool SatReadFileBytes(const char* path, std::vector<char>& bytes, std::string& error);

// Locale-free number text (shortest round-trip form).
std::string SatFormatReal(double v);
