// Settings files: shared documents per file, typed getters and setters, path comparison and
// the write-back at the last close.
#include "base/ini_file.h"

#include "base/expression_reader.h"
#include "base/log.h"
#include "base/text_utils.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

// Shares one in-memory document among the handles open on the same file. Opening a path that
// matches a document in this list joins it and raises its use count; otherwise the file is read
// and a new document is listed. Getters look up an entry's text and convert it, the numeric ones
// mainly through the expression evaluator, while setters format a value as text and store it, so
// other handles on the file see the change at once. Changes through a writable handle mark the
// document modified, and it is written by WriteNow or when its last handle closes.
std::vector<IniFileDocument*> gIniFileDocuments;

namespace {

// ---- number conversions ----------------------------------------------------------------------

// The integer part of a double; false when it is not finite or beyond the 64-bit range.
bool TruncateToInt64(double value, int64_t* out) {
    // The upper bound is exclusive because 2^63 itself does not fit in int64_t, and a double
    // cannot hold 2^63 - 1 exactly. Converting a value outside the range would be undefined
    // behaviour, so the test has to come before the cast.
    if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        return false;
    *out = static_cast<int64_t>(value);
    return true;
}

// The range from tab to carriage return covers the five C control characters that count as white
// space. Unlike isspace, this ignores the locale and accepts negative char values.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Letters count from 10 in either case, so 'f' and 'F' both give 15. The caller compares the
// result with its base to decide whether the character belongs to the number.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than the bases used here, so any other character, the terminating zero included, ends
    // a digit loop.
    return 99;
}

// The C text-to-long rules with base 0, on a fixed character table: leading white space, an
// optional sign, then "0x" hexadecimal, a leading "0" octal, or decimal. Returns the end of the
// number, or text itself when no digits were read. overflow is set beyond 64 bits.
const char* ParseInteger(const char* text, bool& negative, uint64_t& magnitude, bool& overflow) {
    const char* p = text;
    negative = false;
    magnitude = 0;
    overflow = false;
    while (IsCSpace(*p))
        ++p;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int base = 10;
    // The prefix counts only when a hexadecimal digit follows. "0x" alone or "0xg" is read as the
    // octal number 0, with the end left at the 'x'. The tests run left to right and stop at the
    // terminator, so nothing is read past a short string.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        // The leading 0 is not skipped: it is read as a digit, so a plain "0" counts as a number.
        // "010" gives 8, while "08" stops at the '8'.
        base = 8;
    }
    const char* digits = p;
    while (DigitValue(*p) < base) {
        auto d = static_cast<uint64_t>(DigitValue(*p));
        // Tests before multiplying whether magnitude * base + d would pass 64 bits. After an
        // overflow the remaining digits are still consumed, so the returned end stays right, but
        // magnitude no longer means anything and callers must look at overflow first.
        if (magnitude > (UINT64_MAX - d) / static_cast<uint64_t>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<uint64_t>(base) + d;
        ++p;
    }
    // With no digits the original start is returned, not the position after blanks and sign, so "
    // " or "-" leaves characters over for the callers. An empty string returns its own terminator,
    // which they accept as the number 0.
    return p == digits ? text : p;
}

// As a 32-bit strtoul: a magnitude beyond 32 bits gives 0xFFFFFFFF; "-n" gives 2^32 - n.
// False when characters are left over (or nothing was read but white space).
bool ParseUnsigned32(const char* text, uint32_t* out) {
    bool negative = false, overflow = false;
    uint64_t magnitude = 0;
    const char* end = ParseInteger(text, negative, magnitude, overflow);
    if (*end != '\0')
        return false;
    if (overflow || magnitude > UINT32_MAX)
        *out = UINT32_MAX;
    else
        *out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude))
                        : static_cast<uint32_t>(magnitude);
    return true;
}

// As a 32-bit strtol: values beyond the range give INT32_MIN or INT32_MAX.
bool ParseSigned32(const char* text, int32_t* out) {
    bool negative = false, overflow = false;
    uint64_t magnitude = 0;
    const char* end = ParseInteger(text, negative, magnitude, overflow);
    if (*end != '\0')
        return false;
    // The negative side reaches one further than the positive: 2147483648 is accepted here and
    // becomes INT32_MIN. Negating in 64 bits keeps that case from overflowing.
    if (negative)
        *out = overflow || magnitude > 2147483648u ? INT32_MIN
                                                   : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    else
        *out = overflow || magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
    return true;
}

// std::to_chars ignores the locale, so the decimal sign is a point and cannot be confused with the
// commas that separate the parts of a point, rectangle or colour.
std::string FormatFixed(double value, int digits) {
    // Large enough for any double at the precisions used here: the largest has 309 digits before
    // the point, plus a sign, the point and 16 decimals.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

template <typename T>
std::string FormatInteger(T value) {
    // A 64-bit integer needs at most 20 characters, so the conversion cannot run out of room and
    // its error code is not examined.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A colour byte as the colour rule reads it back exactly (see the header).
std::string FormatColorComponent(uint8_t value) {
    // The text "1" would be read back as 1.0, which is full intensity, because only values above 1
    // are divided by 255. The byte 1 is therefore written as a fraction, about 1/255; 0 and the
    // bytes from 2 up are written as whole numbers.
    return value == 1 ? std::string("0.00392157") : FormatInteger(static_cast<unsigned>(value));
}

// The colour rule: below 0 (or not a number) gives 0, above 255 gives 1 (each with an Error),
// above 1 is taken as steps of 1/255.
float ColorComponent(double value) {
    // Written as a negated comparison because every comparison with NaN is false; value < 0.0
    // would let NaN through.
    if (!(value >= 0.0)) {
        Log::Error("Color component < 0.");
        return 0.0f;
    }
    if (value > 255.0) {
        Log::Error("Color component too big.");
        return 1.0f;
    }
    // Exactly 1 stays full intensity, so the scale changes just above it: 1.0 gives 1.0, 51 gives
    // 0.2 and 1.5 gives about 0.0059.
    if (value > 1.0)
        value /= 255.0;
    return static_cast<float>(value);
}

// ---- paths -------------------------------------------------------------------------------------

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// Cancels trailing ".." components, each with the component before it.
void CancelParentComponents(std::string& path) {
    // Counts the ".." components removed so far that still have to take a named component with
    // them. "a\b\..\.." reaches 2, then drops b and a, and ends empty.
    int pending = 0;
    for (;;) {
        size_t cut = LastSeparator(path);
        if (cut == std::string::npos) {
            // The last remaining component has no separator before it; an outstanding ".." uses it
            // up.
            if (pending > 0)
                path.clear();
            return;
        }
        if (path.compare(cut + 1, std::string::npos, "..") == 0) {
            ++pending;
            path.resize(cut);
            continue;
        }
        // A name with no ".." outstanding is a real last component and stays for the caller to
        // compare.
        if (pending == 0)
            return;
        --pending;
        path.resize(cut);
    }
}

} // namespace

// Compares from the last component backwards, on the text alone: the disk is not consulted, and
// both kinds of slash count as separators. "C:\x\..\y.ini" equals "C:\y.ini": the two y.ini match
// and are cut off, then x and ".." cancel, leaving "C:" on both sides. A "." component is not
// resolved but compared like a name.
bool SamePath(const std::string& a, const std::string& b) {
    std::string pa = a;
    std::string pb = b;
    while (!pa.empty() && !pb.empty()) {
        // Has to run again on each pass, since cutting off a matched name can expose a ".." that
        // was in the middle of the path.
        CancelParentComponents(pa);
        CancelParentComponents(pb);
        size_t ca = LastSeparator(pa);
        size_t cb = LastSeparator(pb);
        if (ca == std::string::npos || cb == std::string::npos)
            break;
        if (!Ini::EqualNoCase(pa.substr(ca + 1), pb.substr(cb + 1)))
            return false;
        pa.resize(ca);
        pb.resize(cb);
    }
    // Reached when a side has no separator left or is empty. The whole remainders are compared, so
    // a path with extra leading directories does not match a shorter one.
    return Ini::EqualNoCase(pa, pb);
}

// ---- IniFileDocument ---------------------------------------------------------------------------

IniFileDocument::IniFileDocument(std::string fileName) : m_fn(std::move(fileName)) {}

// Writes the document back if it is modified and has a file name. WriteNow clears the flag after a
// successful write, so unchanged data is not written a second time here.
IniFileDocument::~IniFileDocument() {
    if (!m_modified || m_fn.empty())
        return;
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    // Failures therefore stop here, and a caller who needs to know whether saving worked has to
    // call WriteNow before closing.
    try {
        if (m_readIncomplete) {
            LogScope scope("IniFile:" + Log::FileNameOf(m_fn));
            scope.Warning("Changes to '" + m_fn +
                          "' are not saved: reading the file stopped at an error, and writing it "
                          "back would lose the rest of it.");
            return;
        }
        IniWriter writer(m_fn);
        m_doc.Write(writer);
    } catch (const Ini::ini_error&) {
        // The writer's Error record is the trace; the file on disk is unchanged.
    } catch (const std::exception&) {
        // Out of memory while writing: the old file stays as it is.
    }
}

// Drops all documents without saving them. Handles still open then point to deleted documents, so
// they must not be used again; their destructors no longer find the document in the list and leave
// it alone.
void ResetIniFileDocuments() {
    for (IniFileDocument* doc : gIniFileDocuments) {
        // Must come before the delete, because the destructor writes any document that is still
        // marked modified.
        doc->m_modified = false;
        delete doc;
    }
    gIniFileDocuments.clear();
}

// ---- IniFile: lifetime -------------------------------------------------------------------------

IniFile::IniFile(const char* i_fn, bool writable) : m_writable(writable) {
    ZD_ASSERT((0!=i_fn) && (0!=i_fn[0]));
    Open(i_fn ? std::string(i_fn) : std::string());
}

IniFile::IniFile(const std::string& i_fn, bool writable) : m_writable(writable) {
    ZD_ASSERT(i_fn.length());
    Open(i_fn);
}

// Joins a listed document or loads a new one. Joining does not read the file again, so the handle
// sees unsaved changes made through other handles. The use count is raised only when joining; a
// new document gets no increment here for its first handle.
void IniFile::Open(const std::string& fileName) {
    for (IniFileDocument* doc : gIniFileDocuments) {
        if (SamePath(doc->m_fn, fileName)) {
            m_doc = doc;
            ++doc->m_useCount;
            return;
        }
    }
    auto* doc = new IniFileDocument(fileName);
    if (!fileName.empty()) {
        try {
            IniReader(fileName).Read(doc->m_doc);
        } catch (const Ini::ini_error&) {
            // Logged by the reader; the document keeps what stood before the failing line.
            doc->m_readIncomplete = true;
        }
    }
    gIniFileDocuments.push_back(doc);
    m_doc = doc;
}

IniFile::~IniFile() {
    // The search compares pointer values without following them, so m_doc is not dereferenced
    // before it is known to be listed.
    auto it = std::find(gIniFileDocuments.begin(), gIniFileDocuments.end(), m_doc);
    if (it == gIniFileDocuments.end())
        return;  // dropped by ResetIniFileDocuments
    if (--m_doc->m_useCount > 0)
        return;
    // Taken off the list before the delete, so the list does not hold a pointer to a document
    // being destroyed.
    gIniFileDocuments.erase(it);
    delete m_doc;
}

// Saves the shared document, including changes made through other handles, and does not ask
// whether this handle is writable. True also means there was nothing to save; false means the
// document has no name, was read incompletely or could not be written.
bool IniFile::WriteNow() {
    if (!m_doc->m_modified)
        return true;
    if (m_doc->m_fn.empty() || m_doc->m_readIncomplete)
        return false;
    try {
        IniWriter writer(m_doc->m_fn);
        m_doc->m_doc.Write(writer);
    } catch (const Ini::ini_error&) {
        return false;  // the writer's Error record is the trace
    } catch (const std::exception&) {
        return false;
    }
    // Cleared only after a successful write. After a failure the flag stays set, so a later call
    // or the last close tries again.
    m_doc->m_modified = false;
    return true;
}

// ---- IniFile: helpers --------------------------------------------------------------------------

void IniFile::MarkModified() {
    // A read-only handle still changes the shared document in memory, but does not cause a write
    // by itself. If a writable handle marks the same document, those changes are saved along with
    // the rest.
    if (m_writable)
        m_doc->m_modified = true;
}

bool IniFile::FindEntry(const char* pSection, const char* pEntry, std::string& value) const {
    if (!pSection || !pEntry)
        return false;
    const Section* section = m_doc->m_doc.FindSection(pSection);
    return section && section->FindValue(pEntry, value);
}

// The common end of the setters: creates the section if needed, sets the text and marks the
// document. A null section or entry name changes nothing.
void IniFile::Store(const char* pSection, const char* pEntry, const std::string& text) {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    if (!pSection || !pEntry)
        return;
    m_doc->m_doc.GetOrCreateSection(pSection)->SetValue(pEntry, text);
    MarkModified();
}

// Builds the name under which a getter's log records appear. Null names become empty text, since
// getters may build the scope before null names are turned away and std::string cannot be appended
// from a null pointer.
std::string IniFile::ScopeName(const char* getter, const char* pSection, const char* pEntry) const {
    return std::string("IniFile:") + getter + ":" + Log::FileNameOf(m_doc->m_fn) + ":" +
           (pSection ? pSection : "") + ":" + (pEntry ? pEntry : "");
}

// Splits an entry at its first parts - 1 commas and evaluates each piece as an expression. A
// missing or empty entry, or too few commas, returns false without a log record; a failed
// evaluation adds a warning. values may be partly filled on failure, so callers pass a local array
// and copy it out only after success.
bool IniFile::EvaluateParts(LogScope& scope, const char* pSection, const char* pEntry, int parts,
                            bool rejectEmptyParts, double* values) const {
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty())
        return false;
    std::vector<std::string> texts;
    size_t start = 0;
    for (int i = 0; i + 1 < parts; ++i) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos)
            return false;
        texts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    // The last piece takes everything left, further commas included: "1,2,3" split in two gives
    // "1" and "2,3".
    texts.push_back(value.substr(start));
    // Only GetPoint asks for this, so "5," makes it return false without a warning. For the other
    // callers an empty piece goes to the evaluator, which decides.
    if (rejectEmptyParts) {
        for (const std::string& t : texts)
            if (t.empty())
                return false;
    }
    for (int i = 0; i < parts; ++i) {
        double v = 0.0;
        const char* end = nullptr;
        if (!Expressions().Evaluate(texts[static_cast<size_t>(i)].c_str(), &end, &v)) {
            scope.Warning("Expression evaluation failed.");
            return false;
        }
        values[i] = v;
    }
    return true;
}

// ---- IniFile: sections and entries -------------------------------------------------------------

bool IniFile::HasSection(const char* pSection) const {
    return pSection && m_doc->m_doc.FindSection(pSection) != nullptr;
}

void IniFile::GetSectionNames(std::vector<std::string>& names) const { m_doc->m_doc.GetSectionNames(names); }

void IniFile::GetSectionEntries(const char* pSection, std::vector<std::string>& keys) const {
    ZD_ASSERT(pSection);
    // Cleared before the lookup, so a missing section or a null name does not leave the caller's
    // old keys in place.
    keys.clear();
    if (!pSection)
        return;
    if (const Section* section = m_doc->m_doc.FindSection(pSection))
        section->GetKeys(keys);
}

void IniFile::DeleteSection(const char* pSection) {
    ZD_ASSERT(pSection);
    if (!pSection)
        return;
    m_doc->m_doc.RemoveSection(pSection);
    // Marked even when the section did not exist, so the file may be rewritten with nothing
    // removed. DeleteEntry does the same.
    MarkModified();
}

void IniFile::DeleteEntry(const char* pSection, const char* pEntry) {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    if (!pSection || !pEntry)
        return;
    if (Section* section = m_doc->m_doc.FindSection(pSection))
        section->RemoveValue(pEntry);
    MarkModified();
}

void IniFile::Clear() {
    m_doc->m_doc.RemoveAllSections();
    MarkModified();
}

// Does not mark the document, so a new order alone causes no write; it reaches the file when some
// other change does.
void IniFile::SortSections(bool ascending) { m_doc->m_doc.SortSections(ascending); }

// Copies over what this document lacks. Existing entries keep their values, with keys compared
// without regard to case. A section that is missing here is first created with a marker entry, so
// it exists even when the source section is empty.
void IniFile::MergeFrom(const IniFile& other) {
    std::vector<std::string> names;
    other.GetSectionNames(names);
    for (const std::string& name : names) {
        if (!HasSection(name.c_str()))
            SetString(name.c_str(), "importded", "true");
        std::vector<std::string> mine;
        std::vector<std::string> theirs;
        // Read after the marker is set, so the marker counts as an existing key and is not
        // overwritten by an entry of that name in the source.
        GetSectionEntries(name.c_str(), mine);
        other.GetSectionEntries(name.c_str(), theirs);
        const Section* source = other.m_doc->m_doc.FindSection(name);
        for (const std::string& key : theirs) {
            bool present = std::any_of(mine.begin(), mine.end(), [&key](const std::string& m) {
                return StrEqualNoCase(m.c_str(), key.c_str(), -1) != 0;
            });
            std::string value;
            if (!present && source && source->FindValue(key, value))
                SetString(name.c_str(), key.c_str(), value);
        }
    }
}

// ---- IniFile: getters --------------------------------------------------------------------------

size_t IniFile::GetString(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
                          size_t bufferSize, bool* defaultUsed) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pDefault);
    ZD_ASSERT(pValue);
    if (defaultUsed)
        *defaultUsed = true;
    std::string value;
    const char* source = pDefault ? pDefault : "";
    size_t length = std::strlen(source);
    if (FindEntry(pSection, pEntry, value)) {
        if (defaultUsed)
            *defaultUsed = false;
        source = value.c_str();
        length = value.size();
    }
    // Also protects the next step: with a size of 0, bufferSize - 1 would wrap to a huge number.
    if (!pValue || bufferSize == 0)
        return 0;
    // One place is kept for the terminator: "abcdef" in a buffer of 4 becomes "abc" and the result
    // is 3.
    size_t n = std::min(length, bufferSize - 1);
    std::memcpy(pValue, source, n);
    pValue[n] = '\0';
    pValue[bufferSize - 1] = '\0';
    // Counts what the caller will see as a C string, so a zero character inside the value shortens
    // the result.
    return strnlen(pValue, bufferSize);
}

std::string IniFile::GetString(const char* pSection, const char* pEntry, const std::string& def,
                               bool* defaultUsed) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    std::string value;
    bool found = FindEntry(pSection, pEntry, value);
    if (defaultUsed)
        *defaultUsed = !found;
    return found ? value : def;
}

bool IniFile::GetBOOL(const char* pSection, const char* pEntry, bool def, bool* defaultUsed) const {
    if (defaultUsed)
        *defaultUsed = true;
    std::string value;
    if (!FindEntry(pSection, pEntry, value))
        return def;
    // Only these two words are accepted, in any case. Other text, such as "1" or "yes", gives the
    // default and leaves defaultUsed true.
    if (Ini::EqualNoCase(value, "TRUE") || Ini::EqualNoCase(value, "FALSE")) {
        if (defaultUsed)
            *defaultUsed = false;
        return Ini::EqualNoCase(value, "TRUE");
    }
    return def;
}

// Shared by the integer getters. The text is evaluated as an expression first; if that fails or
// the result does not fit 64 bits, a warning is logged and the plain number parser is tried. On
// false the caller must ignore bits and use its own default.
bool IniFile::ReadInteger(const char* getter, const char* pSection, const char* pEntry, double def,
                          bool isSigned, uint32_t* bits, bool* parsed, bool* defaultUsed) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    LogScope scope(ScopeName(getter, pSection, pEntry));
    if (parsed)
        *parsed = false;
    if (defaultUsed)
        *defaultUsed = true;
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty())
        return false;
    if (defaultUsed)
        *defaultUsed = false;
    double result = def;
    const char* end = nullptr;
    int64_t whole = 0;
    // An evaluated result loses its fraction and keeps its low 32 bits, so it wraps: 4294967297
    // gives 1 and -1 gives 0xFFFFFFFF. The parser below limits values to the range instead.
    if (Expressions().Evaluate(value.c_str(), &end, &result) && TruncateToInt64(result, &whole)) {
        *bits = static_cast<uint32_t>(static_cast<uint64_t>(whole));
    } else {
        scope.Warning("Expression evaluation failed.");
        bool ok;
        if (isSigned) {
            int32_t number = 0;
            ok = ParseSigned32(value.c_str(), &number);
            *bits = static_cast<uint32_t>(number);
        } else {
            ok = ParseUnsigned32(value.c_str(), bits);
        }
        if (!ok) {
            // Set back to true, because it was cleared when the entry was found but the text
            // turned out to be no number.
            if (defaultUsed)
                *defaultUsed = true;
            return false;
        }
    }
    if (parsed)
        *parsed = true;
    return true;
}

uint32_t IniFile::GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* parsed,
                            bool* defaultUsed) const {
    uint32_t bits = 0;
    return ReadInteger("GetUINT32", pSection, pEntry, def, false, &bits, parsed, defaultUsed) ? bits
                                                                                              : def;
}

int32_t IniFile::GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* parsed,
                          bool* defaultUsed) const {
    uint32_t bits = 0;
    return ReadInteger("GetINT32", pSection, pEntry, def, true, &bits, parsed, defaultUsed)
               ? static_cast<int32_t>(bits)
               : def;
}

uint16_t IniFile::GetUINT16(const char* pSection, const char* pEntry, uint16_t def, bool* parsed,
                            bool* defaultUsed) const {
    // Keeps the low 16 bits without a range check: 65537 comes back as 1, with parsed still true.
    return static_cast<uint16_t>(GetUINT32(pSection, pEntry, def, parsed, defaultUsed));
}

int16_t IniFile::GetINT16(const char* pSection, const char* pEntry, int16_t def, bool* parsed,
                          bool* defaultUsed) const {
    // Narrowed the same way, so an entry of 40000 comes back as -25536.
    return static_cast<int16_t>(GetINT32(pSection, pEntry, def, parsed, defaultUsed));
}

double IniFile::GetDFLOAT(const char* pSection, const char* pEntry, double def, bool* defaultUsed) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    LogScope scope(ScopeName("GetDFLOAT", pSection, pEntry));
    if (defaultUsed)
        *defaultUsed = true;
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty())
        return def;
    double result = def;
    const char* end = nullptr;
    // Infinity and NaN count as failures too, so the caller receives one only if it passed it as
    // the default.
    if (Expressions().Evaluate(value.c_str(), &end, &result) && std::isfinite(result)) {
        if (defaultUsed)
            *defaultUsed = false;
        return result;
    }
    scope.Warning("Expression evaluation failed.");
    return def;
}

float IniFile::GetFLOAT(const char* pSection, const char* pEntry, float def, bool* defaultUsed) const {
    // A local flag, because the range test below needs the answer even when the caller passes no
    // defaultUsed.
    bool usedDefault = true;
    double value = GetDFLOAT(pSection, pEntry, def, &usedDefault);
    // Converting a double beyond the float range is undefined, so a value such as 1e39 is replaced
    // by the default first. The default itself came in as a float and needs no test.
    if (!usedDefault && std::fabs(value) > FLT_MAX) {
        LogScope scope(ScopeName("GetFLOAT", pSection, pEntry));
        scope.Warning("Expression evaluation failed.");
        value = def;
        usedDefault = true;
    }
    if (defaultUsed)
        *defaultUsed = usedDefault;
    return static_cast<float>(value);
}

bool IniFile::GetPoint(const char* pSection, const char* pEntry, int16_t* pX, int16_t* pY) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pX);
    ZD_ASSERT(pY);
    if (!pX || !pY)
        return false;
    LogScope scope(ScopeName("GetPoint", pSection, pEntry));
    double v[2];
    int64_t x = 0, y = 0;
    if (!EvaluateParts(scope, pSection, pEntry, 2, true, v))
        return false;
    // Both numbers are converted before either output is written, so a failure leaves the caller's
    // values as they were. Results then keep their low 16 bits: 65535 becomes -1.
    if (!TruncateToInt64(v[0], &x) || !TruncateToInt64(v[1], &y)) {
        scope.Warning("Expression evaluation failed.");
        return false;
    }
    *pX = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(x)));
    *pY = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(y)));
    return true;
}

bool IniFile::GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY,
                         double* pZ) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pX);
    ZD_ASSERT(pY);
    ZD_ASSERT(pZ);
    if (!pX || !pY || !pZ)
        return false;
    LogScope scope(ScopeName("GetDFLOAT3", pSection, pEntry));
    double v[3];
    if (!EvaluateParts(scope, pSection, pEntry, 3, false, v))
        return false;
    // Evaluation can succeed and still yield infinity or NaN; one such part rejects all three.
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
        scope.Warning("Expression evaluation failed.");
        return false;
    }
    *pX = v[0];
    *pY = v[1];
    *pZ = v[2];
    return true;
}

bool IniFile::GetRect(const char* pSection, const char* pEntry, int16_t* pLeft, int16_t* pTop,
                      int16_t* pRight, int16_t* pBottom) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pLeft);
    ZD_ASSERT(pTop);
    ZD_ASSERT(pRight);
    ZD_ASSERT(pBottom);
    if (!pLeft || !pTop || !pRight || !pBottom)
        return false;
    LogScope scope(ScopeName("GetRect", pSection, pEntry));
    double v[4];
    if (!EvaluateParts(scope, pSection, pEntry, 4, false, v))
        return false;
    // All four edges are converted here first, so a bad last one cannot leave the caller with a
    // half-updated rectangle.
    int64_t whole[4];
    for (int i = 0; i < 4; ++i) {
        if (!TruncateToInt64(v[i], &whole[i])) {
            scope.Warning("Expression evaluation failed.");
            return false;
        }
    }
    int16_t* out[4] = {pLeft, pTop, pRight, pBottom};
    for (int i = 0; i < 4; ++i)
        *out[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(whole[i])));
    return true;
}

bool IniFile::GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn,
                     float* pBlu) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pRed);
    ZD_ASSERT(pGrn);
    ZD_ASSERT(pBlu);
    if (!pRed || !pGrn || !pBlu)
        return false;
    LogScope scope(ScopeName("GetRGB", pSection, pEntry));
    double v[3];
    // A component outside the colour range does not fail the call: it is limited by ColorComponent
    // with an Error record, and the result is still true.
    if (!EvaluateParts(scope, pSection, pEntry, 3, false, v))
        return false;
    *pRed = ColorComponent(v[0]);
    *pGrn = ColorComponent(v[1]);
    *pBlu = ColorComponent(v[2]);
    return true;
}

// Relies on GetRGB for the lookup, the name checks and the logging, so its log records appear
// under the name GetRGB.
bool IniFile::GetRGB8(const char* pSection, const char* pEntry, uint8_t* pRed, uint8_t* pGrn,
                      uint8_t* pBlu) const {
    ZD_ASSERT(pRed);
    ZD_ASSERT(pGrn);
    ZD_ASSERT(pBlu);
    if (!pRed || !pGrn || !pBlu)
        return false;
    float rgb[3];
    if (!GetRGB(pSection, pEntry, &rgb[0], &rgb[1], &rgb[2]))
        return false;
    uint8_t* out[3] = {pRed, pGrn, pBlu};
    for (int i = 0; i < 3; ++i) {
        double scaled = static_cast<double>(rgb[i]) * 255.0;  // 0..255 by the colour rule
        *out[i] = static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
    }
    return true;
}

// Reads three numbers separated by points, without the expression evaluator. The parts are parsed
// into a local array first, so the outputs change only when all three are valid.
bool IniFile::GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor, uint32_t* pMinor,
                         uint32_t* pIncr) const {
    ZD_ASSERT(pSection);
    ZD_ASSERT(pEntry);
    ZD_ASSERT(pMajor);
    ZD_ASSERT(pMinor);
    ZD_ASSERT(pIncr);
    if (!pMajor || !pMinor || !pIncr)
        return false;
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty())
        return false;
    size_t first = value.find('.');
    if (first == std::string::npos)
        return false;
    size_t second = value.find('.', first + 1);
    if (second == std::string::npos)
        return false;
    uint32_t parts[3];
    if (!ParseUnsigned32(value.substr(0, first).c_str(), &parts[0]) ||
        !ParseUnsigned32(value.substr(first + 1, second - first - 1).c_str(), &parts[1]) ||
        !ParseUnsigned32(value.substr(second + 1).c_str(), &parts[2]))
        return false;
    *pMajor = parts[0];
    *pMinor = parts[1];
    *pIncr = parts[2];
    return true;
}

// ---- IniFile: setters --------------------------------------------------------------------------

void IniFile::SetString(const char* pSection, const char* pEntry, const char* text) {
    // A null text is stored as an empty value; it does not delete the entry.
    Store(pSection, pEntry, text ? std::string(text) : std::string());
}

void IniFile::SetString(const char* pSection, const char* pEntry, const std::string& text) {
    Store(pSection, pEntry, text);
}

void IniFile::SetBOOL(const char* pSection, const char* pEntry, int32_t value) {
    // Only the low byte decides, so 256 is stored as FALSE and -1 as TRUE.
    Store(pSection, pEntry, (value & 0xFF) != 0 ? "TRUE" : "FALSE");
}

void IniFile::SetUINT32(const char* pSection, const char* pEntry, uint32_t value) {
    Store(pSection, pEntry, FormatInteger(value));
}

void IniFile::SetINT32(const char* pSection, const char* pEntry, int32_t value) {
    Store(pSection, pEntry, FormatInteger(value));
}

void IniFile::SetUINT16(const char* pSection, const char* pEntry, uint16_t value) {
    Store(pSection, pEntry, FormatInteger(static_cast<unsigned>(value)));
}

void IniFile::SetINT16(const char* pSection, const char* pEntry, int16_t value) {
    Store(pSection, pEntry, FormatInteger(static_cast<int>(value)));
}

void IniFile::SetDFLOAT(const char* pSection, const char* pEntry, double value) {
    // Sixteen digits after the point, not sixteen significant ones: 1e-20 is stored as zero.
    Store(pSection, pEntry, FormatFixed(value, 16));
}

void IniFile::SetFLOAT(const char* pSection, const char* pEntry, float value) {
    // Eight decimals, so a magnitude below 0.000000005 is stored as zero.
    Store(pSection, pEntry, FormatFixed(static_cast<double>(value), 8));
}

void IniFile::SetPoint(const char* pSection, const char* pEntry, int16_t x, int16_t y) {
    Store(pSection, pEntry, FormatInteger(static_cast<int>(x)) + "," + FormatInteger(static_cast<int>(y)));
}

void IniFile::SetDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z) {
    Store(pSection, pEntry, FormatFixed(x, 16) + "," + FormatFixed(y, 16) + "," + FormatFixed(z, 16));
}

void IniFile::SetRect(const char* pSection, const char* pEntry, int16_t left, int16_t top, int16_t right,
                      int16_t bottom) {
    Store(pSection, pEntry,
          FormatInteger(static_cast<int>(left)) + "," + FormatInteger(static_cast<int>(top)) + "," +
              FormatInteger(static_cast<int>(right)) + "," + FormatInteger(static_cast<int>(bottom)));
}

// Writes bytes, not fractions, apart from the value 1: (1, 128, 255) becomes "0.00392157,128,255".
void IniFile::SetRGB(const char* pSection, const char* pEntry, uint8_t red, uint8_t green, uint8_t blue) {
    Store(pSection, pEntry,
          FormatColorComponent(red) + "," + FormatColorComponent(green) + "," + FormatColorComponent(blue));
}

// Numbers are written without leading zeros, so GetVersion does not take them for octal.
void IniFile::SetVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                         uint32_t increment) {
    Store(pSection, pEntry,
          FormatInteger(major) + "." + FormatInteger(minor) + "." + FormatInteger(increment));
}
