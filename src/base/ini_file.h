// Settings files: IniFile handles with typed access by section and entry, sharing one parsed
// document per file; the file is written back when the last handle on a changed document closes.
#pragma once

#include "base/ini_document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The parsed document of one settings file, shared by all handles open on that file.
struct IniFileDocument {
    explicit IniFileDocument(std::string fileName);
    // Writes the document back first when it is modified (see IniFile::~IniFile).
    ~IniFileDocument();
    IniFileDocument(const IniFileDocument&) = delete;
    IniFileDocument& operator=(const IniFileDocument&) = delete;

    IniDocument m_doc;
    std::string m_fn;         // the name under which the first handle opened the file
    int32_t m_useCount = 1;   // open handles on this document
    bool m_modified = false;  // set by any change through a writable handle; cleared by WriteNow
    // Reading stopped at a syntax error (or a read error): the document lacks the rest of the
    // file, so it is never written back, whatever changes it gets.
    bool m_readIncomplete = false;
};

// The open documents, at most one per file, in opening order. Emptied at exit without
// writing or deleting anything still open.
extern std::vector<IniFileDocument*> gIniFileDocuments;

// For tests: deletes every open document without writing it and empties the list. A handle
// still open must only be closed afterwards (its close then does nothing), never used.
void ResetIniFileDocuments();

// True when two file names name the same file for the sharing of documents: letter case never
// matters, '\' and '/' are alike, and every ".." cancels the component before it; "." and
// relative against absolute paths are not resolved.
bool SamePath(const std::string& a, const std::string& b);

// A handle on one settings file. Handles on the same file (under SamePath) share one
// document: the file is read when the first handle opens, and written back when the last one
// closes and a writable handle changed the document. A handle that is not writable may change
// the shared document in memory but never marks it modified.
//
// Value forms (written by the setters, read by the getters):
//   text      the text unchanged
//   boolean   "TRUE"/"FALSE" (read ignoring case)
//   integer   decimal; read as an expression (EvalExpression), or else as a C integer with
//             base 0 (decimal, "0x" hex, leading "0" octal)
//   double    fixed-point, 16 digits after the point ("0.5000000000000000"); float: 8 digits
//   point     "x,y"; rectangle "left,top,right,bottom" (16-bit signed, decimal)
//   three doubles "x,y,z", each fixed-point with 16 digits
//   colour    "r,g,b", each 0..255 in decimal, except that a component of exactly 1 is written
//             as "0.00392157": the colour rule reads "1" as full intensity, while 0.00392157 is
//             a fraction that reads back as 1/255, and 1 again through GetRGB8.
//   version   "major.minor.increment", unsigned decimal
//
// Numbers that the evaluator gives but that the result type cannot hold (not a number,
// infinite, or an integer beyond the 64-bit range before it is cut to 32 or 16 bits; a float
// beyond the float range) count as a failed evaluation. Number texts never depend on the locale.
class IniFile {
public:
    // Opens or shares the document of a file. A null or empty name is reported and gives a
    // document that is never written.
    explicit IniFile(const char* i_fn, bool writable = true);
    // The same from a string object (the form other code calls IniFile_spec).
    explicit IniFile(const std::string& i_fn, bool writable = true);
    // Releases the handle; the last handle writes a modified document back (unless its read
    // was incomplete, which is logged as a Warning instead). Write failures are logged only.
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& GetFileName() const { return m_doc->m_fn; }
    bool IsWritable() const { return m_writable; }
    // Writes the shared document back now when it changed, so that the caller can tell the user
    // when the file cannot be written; true when written or unchanged, false (the file on disk
    // untouched, the reason logged) when the write failed or the file's read had stopped at an
    // error. A later close writes again only after further changes.
    bool WriteNow();
    // The shared document (for tests and diagnostics).
    const IniFileDocument& SharedDocument() const { return *m_doc; }

    // ---- sections and entries (names compared ignoring case) ----
    bool HasSection(const char* pSection) const;
    void GetSectionNames(std::vector<std::string>& names) const;
    // Keys of the section's key lines in order; comment lines are not listed.
    void GetSectionEntries(const char* pSection, std::vector<std::string>& keys) const;
    void DeleteSection(const char* pSection);
    void DeleteEntry(const char* pSection, const char* pEntry);
    // Removes all sections; entries before the first section header stay.
    void Clear();
    // Does not mark the document modified.
    void SortSections(bool ascending);
    // Adds every section and key of the other file that this one lacks; a section new here
    // first gets the entry "importded" = "true". Existing keys keep their values.
    void MergeFrom(const IniFile& other);

    // ---- typed getters ----
    // defaultUsed / parsed are optional out flags (null when not wanted).
    // Copies the value (or the default) into the buffer: at most bufferSize - 1 bytes, always
    // zero-terminated; returns the length of the text in the buffer. An empty value counts as found.
    size_t GetString(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
                     size_t bufferSize, bool* defaultUsed = nullptr) const;
    std::string GetString(const char* pSection, const char* pEntry, const std::string& def,
                          bool* defaultUsed = nullptr) const;
    bool GetBOOL(const char* pSection, const char* pEntry, bool def, bool* defaultUsed = nullptr) const;
    uint32_t GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* parsed = nullptr,
                       bool* defaultUsed = nullptr) const;
    int32_t GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* parsed = nullptr,
                     bool* defaultUsed = nullptr) const;
    // The 32-bit value cut to its low 16 bits (70000 gives 4464).
    uint16_t GetUINT16(const char* pSection, const char* pEntry, uint16_t def, bool* parsed = nullptr,
                       bool* defaultUsed = nullptr) const;
    int16_t GetINT16(const char* pSection, const char* pEntry, int16_t def, bool* parsed = nullptr,
                     bool* defaultUsed = nullptr) const;
    double GetDFLOAT(const char* pSection, const char* pEntry, double def,
                     bool* defaultUsed = nullptr) const;
    float GetFLOAT(const char* pSection, const char* pEntry, float def,
                   bool* defaultUsed = nullptr) const;
    // The getters below return true when the value was read; on false the outputs are unchanged.
    bool GetPoint(const char* pSection, const char* pEntry, int16_t* pX, int16_t* pY) const;
    bool GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY, double* pZ) const;
    bool GetRect(const char* pSection, const char* pEntry, int16_t* pLeft, int16_t* pTop,
                 int16_t* pRight, int16_t* pBottom) const;
    // Components 0..1: values up to 1 are fractions, values above 1 are steps of 1/255;
    // below 0 gives 0 and above 255 gives 1, each with an Error record.
    bool GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn, float* pBlu) const;
    // GetRGB, each component times 255 with the fraction cut off.
    bool GetRGB8(const char* pSection, const char* pEntry, uint8_t* pRed, uint8_t* pGrn,
                 uint8_t* pBlu) const;
    bool GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor, uint32_t* pMinor,
                    uint32_t* pIncr) const;

    // ---- typed setters (a new section goes to the end of the file, a new entry to the end of
    // its section; an existing entry keeps its place and letter case) ----
    void SetString(const char* pSection, const char* pEntry, const char* text);
    void SetString(const char* pSection, const char* pEntry, const std::string& text);
    // "TRUE" when the low byte of value is not zero.
    void SetBOOL(const char* pSection, const char* pEntry, int32_t value);
    void SetUINT32(const char* pSection, const char* pEntry, uint32_t value);
    void SetINT32(const char* pSection, const char* pEntry, int32_t value);
    void SetUINT16(const char* pSection, const char* pEntry, uint16_t value);
    void SetINT16(const char* pSection, const char* pEntry, int16_t value);
    void SetDFLOAT(const char* pSection, const char* pEntry, double value);
    void SetFLOAT(const char* pSection, const char* pEntry, float value);
    void SetPoint(const char* pSection, const char* pEntry, int16_t x, int16_t y);
    void SetDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z);
    void SetRect(const char* pSection, const char* pEntry, int16_t left, int16_t top, int16_t right,
                 int16_t bottom);
    void SetRGB(const char* pSection, const char* pEntry, uint8_t red, uint8_t green, uint8_t blue);
    void SetVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                    uint32_t increment);

private:
    void Open(const std::string& fileName);
    // The entry's value; false when the section or the entry is missing.
    bool FindEntry(const char* pSection, const char* pEntry, std::string& value) const;
    // The shared steps of the integer getters: the value through the evaluator, else the C
    // conversion (signed or unsigned, base 0); its low 32 bits go to bits. False: use the
    // default.
    bool ReadInteger(const char* getter, const char* pSection, const char* pEntry, double def,
                     bool isSigned, uint32_t* bits, bool* parsed, bool* defaultUsed) const;
    // Stores the text and marks the document modified when writable; false on null names.
    void Store(const char* pSection, const char* pEntry, const std::string& text);
    void MarkModified();
    std::string ScopeName(const char* getter, const char* pSection, const char* pEntry) const;
    // Compound getters: cuts the value at its first parts - 1 commas and evaluates the parts;
    // posts "Expression evaluation failed." through the scope when one does not evaluate.
    bool EvaluateParts(LogScope& scope, const char* pSection, const char* pEntry, int parts,
                       bool rejectEmptyParts, double* values) const;

    IniFileDocument* m_doc = nullptr;
    bool m_writable = false;
};
