// The native document container: prologue, header, product-tag table and recognition.
#include "document/stream/doc_container.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "document/stream/byte_scrambler.h"
#include "document/stream/document_stream.h"

namespace {

// Both markers are exactly 8 characters, the length that MarkerHere compares and
// STRM_WritePrologue writes; a marker of another length would break both.
constexpr const char* kMarkerNew = "Modeling";
constexpr const char* kMarkerOld = "KESTRAMO";
// Written right after the marker. MarkerHere requires seven bytes to be there but does not compare
// their values.
constexpr uint8_t kTypeSizes[7] = {1, 2, 4, 4, 8, 4, 4};
constexpr const char* kSatEnd = "End-of-ACIS-ASCII-data";
constexpr int kPrefixSkip = 128;

// Header fields: widths in the binary form.
constexpr int kVersionWidth = 8;
constexpr int kTagWidth = 10;
constexpr int kNameWidth = 24;
constexpr int kDateWidth = 32;
constexpr int kPlatformWidth = 10;
constexpr int kTotalWidth = 12;

// A row's index equals its id, which STRM_SetProductTagRow relies on when it indexes by id. Rows 1
// to 3 carry the scramble flag, and setting their tag and key does not change it.
std::array<ProductTag, 4> MakeRows() {
    return {ProductTag{0, "Solids", 0, ""}, ProductTag{1, "", 1, ""}, ProductTag{2, "", 1, ""},
            ProductTag{3, "", 1, ""}};
}

// One set of values shared by all streams: each header read replaces documentRow and totalRead,
// and each header write replaces totalPosition.
struct ContainerState {
    std::array<ProductTag, 4> rows = MakeRows();
    int programRow = 0;
    int documentRow = -1;  // none until a header was read
    double headerVersion = 82.4;
    std::string headerName;
    std::time_t fixedTime = 0;
    int64_t totalPosition = -1;
    int32_t totalRead = 0;
    SatCopyWriter satWriter;
    bool saveWithSat = false;
};
ContainerState gC;

std::FILE* FileOf(DocumentStream* s) { return s ? s->GetFile() : nullptr; }

// Takes ten times the version: 82.4 gives "8.24". std::to_chars ignores the locale, so the decimal
// sign is always a point.
std::string FormatVersion(double tenTimes) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, tenTimes / 10.0, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

bool ReadExact(std::FILE* f, void* area, size_t n) { return std::fread(area, 1, n, f) == n; }

// Tries the marker and the type sizes at the current position; restores it when absent.
bool MarkerHere(std::FILE* f) {
    const long start = std::ftell(f);
    char marker[8];
    if (ReadExact(f, marker, 8) &&
        (std::memcmp(marker, kMarkerNew, 8) == 0 || std::memcmp(marker, kMarkerOld, 8) == 0)) {
        uint8_t sizes[7];
        if (ReadExact(f, sizes, 7))
            return true;
    }
    std::fseek(f, start, SEEK_SET);
    return false;
}

// Reads one line of at most max characters (the rest of a longer line is dropped); false at
// the end of the file before anything was read.
bool ReadRawLine(std::FILE* f, std::string* line, size_t max) {
    // Only LF ends a line here, so a CR before it stays in the text. Characters beyond max are
    // still consumed, which leaves the next call at the start of the next line.
    line->clear();
    int c;
    bool any = false;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        if (line->size() < max)
            line->push_back(static_cast<char>(c));
    }
    return any;
}

// The first line of a kernel text copy holds at least four blank-separated numbers, the first
// three of them 0 or more.
bool PlausibleSatFirstLine(const std::string& line) {
    const char* p = line.data();
    const char* end = p + line.size();
    int count = 0;
    // Stops at the fourth number and ignores the rest of the line. "700 0 1 0" passes; "700 -1 1
    // 0" fails at its second number, and "700 0 1" has too few. The fourth number may be negative.
    while (p < end && count < 4) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
            ++p;
        if (p >= end)
            break;
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc())
            return false;
        if (count < 3 && v < 0)
            return false;
        ++count;
        p = r.ptr;
    }
    return count >= 4;
}

// Scans line by line for the end text; the marker must begin directly after that line's LF.
// Without it the position goes back to where the scan began, so the caller can try another place.
bool MarkerAfterSat(std::FILE* f) {
    const long start = std::ftell(f);
    std::string line;
    if (ReadRawLine(f, &line, 254) && PlausibleSatFirstLine(line)) {
        while (ReadRawLine(f, &line, 4096)) {
            if (line.find(kSatEnd) != std::string::npos) {
                if (MarkerHere(f))
                    return true;
                break;
            }
        }
    }
    std::fseek(f, start, SEEK_SET);
    return false;
}

// The field may fill all n characters without a terminator, hence strnlen. std::from_chars does
// not skip blanks, so they are removed first; a blank or unparsable field gives 0.
int32_t ParseLong(const char* text, size_t n) {
    std::string_view v(text, strnlen(text, n));
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    int32_t value = 0;
    std::from_chars(v.data(), v.data() + v.size(), value);
    return value;
}

}  // namespace

void STRM_ResetContainer() {
    gC = ContainerState{};
}

void STRM_SetProductTagRow(int id, const std::string& tag, const std::string& key) {
    if (id < 1 || id > 3)
        return;
    // Cut to 9 characters so that the 10-byte binary field always ends in a zero byte and the tag
    // read back compares equal.
    gC.rows[id].tag = tag.substr(0, kTagWidth - 1);
    gC.rows[id].key = key;
}

const ProductTag* STRM_FindProductTag(int id) {
    for (const ProductTag& r : gC.rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Empty tags are skipped, so rows that have not been set can never match; the comparison is exact,
// including case.
const ProductTag* STRM_LookupProductTag(const char* tag) {
    if (!tag || !*tag)
        return nullptr;
    for (const ProductTag& r : gC.rows)
        if (!r.tag.empty() && r.tag == tag)
            return &r;
    return nullptr;
}

bool STRM_SetProductRow(int id, int which) {
    if (!STRM_FindProductTag(id))
        return false;
    // Only 1 selects the program's row; any other value selects the document's row.
    if (which == 1)
        gC.programRow = id;
    else
        gC.documentRow = id;
    return true;
}

// Turns -1 into the program's row and -2 into the document's row. Before a document row is known,
// -2 comes back unchanged, matches no row, and the lookups built on this answer false, 0 or null.
// Other ids pass through unchecked.
int STRM_ResolveProductId(int id) {
    if (id == -1)
        return gC.programRow;
    if (id == -2 && gC.documentRow >= 0)
        return gC.documentRow;
    return id;
}

bool STRM_IsKnownProduct(int id) { return STRM_FindProductTag(STRM_ResolveProductId(id)) != nullptr; }

int STRM_GetScrambleFlag(int id) {
    const ProductTag* r = STRM_FindProductTag(STRM_ResolveProductId(id));
    return r ? r->scrambleFlag : 0;
}

// The pointer refers to the text held in the table, so it must not be kept across a change of that
// row's key or a container reset.
const char* STRM_GetScrambleKey(int id) {
    const ProductTag* r = STRM_FindProductTag(STRM_ResolveProductId(id));
    return r ? r->key.c_str() : nullptr;
}

bool STRM_GetProductId(int* out, int which) {
    const int row = which ? gC.programRow : gC.documentRow;
    if (row < 0)
        return false;
    if (out)
        *out = row;
    return true;
}

// The result is in the unit STRM_SetHeaderVersion takes: format 5 gives 37.7, which the header
// shows as "3.77".
double FILE_VersionNumberForFormat(int16_t formatVersion) {
    switch (formatVersion) {
    case 3: return 30.7;
    case 4: return 33.1;
    case 5: return 37.7;
    case 6:
    case 7: return 43.6;
    case 8: return 61.5;
    default: return 82.4;  // 0 to 2 and 9 on
    }
}

void STRM_SetHeaderVersion(double value) { gC.headerVersion = value; }

void STRM_SetHeaderName(const char* text) {
    // Keeps at most 23 characters, leaving room for a zero byte in the 24-byte field; null clears
    // the name.
    gC.headerName = text ? std::string(text).substr(0, kNameWidth - 1) : std::string();
}

void STRM_SetHeaderTime(std::time_t when) { gC.fixedTime = when; }

// Local time with fixed English names, independent of the locale. The day is padded with a blank,
// as in "Tue Jan  2 03:04:05 2024", which keeps the text at 24 characters; a time that cannot be
// converted gives 24 blanks.
std::string STRM_FormatHeaderDate(std::time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    if (!localtime_r(&when, &t))
        return std::string(24, ' ');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %4d", kDays[t.tm_wday % 7],
                  kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return buf;
}

void STRM_SetSatCopyWriter(SatCopyWriter writer) { gC.satWriter = std::move(writer); }
void STRM_SetSaveWithSatFile(bool on) { gC.saveWithSat = on; }

int STRM_WritePrologue(DocumentStream* s, int16_t formatVersion) {
    std::FILE* f = FileOf(s);
    if (!f)
        return 0;
    // The end line is written only when the writer answers true. Its text must match kSatEnd, and
    // its closing LF puts the marker where MarkerAfterSat looks for it.
    if (formatVersion >= 8 && gC.saveWithSat && gC.satWriter && gC.satWriter(f))
        std::fputs("\nEnd-of-ACIS-ASCII-data\n", f);
    std::fwrite(formatVersion > 7 ? kMarkerNew : kMarkerOld, 1, 8, f);
    std::fwrite(kTypeSizes, 1, sizeof kTypeSizes, f);
    return std::ferror(f) ? 0 : 1;
}

// Tries the current position first, then 128 bytes further on, each time for a bare marker and
// then for one behind a kernel text copy. When all fail, the stream is back where it started.
bool STRM_ProbeDocument(DocumentStream* s) {
    std::FILE* f = FileOf(s);
    if (!f)
        return false;
    const long start = std::ftell(f);
    if (MarkerHere(f) || MarkerAfterSat(f))
        return true;
    if (std::fseek(f, start + kPrefixSkip, SEEK_SET) == 0 && (MarkerHere(f) || MarkerAfterSat(f)))
        return true;
    std::fseek(f, start, SEEK_SET);
    return false;
}

int STRM_Header(DocumentStream* s, uint8_t type, int16_t mode, double* versionOut) {
    std::FILE* f = FileOf(s);
    if (!f || (type != STRM_ASCII_DOCUMENT && type != STRM_BINARY_DOCUMENT))
        return 0;
    if (mode == STRM_MODE_WRITE) {
        // The six fields are written in the order the read branch expects; changing one side alone
        // makes headers unreadable.
        const ProductTag* row = STRM_FindProductTag(gC.programRow);
        const std::time_t now = gC.fixedTime ? gC.fixedTime : std::time(nullptr);
        STRM_WriteChars(s, type, FormatVersion(gC.headerVersion).c_str(), kVersionWidth);
        STRM_WriteChars(s, type, row ? row->tag.c_str() : "Solids", kTagWidth);
        STRM_WriteChars(s, type, gC.headerName.c_str(), kNameWidth);
        STRM_WriteChars(s, type, STRM_FormatHeaderDate(now).c_str(), kDateWidth);
        STRM_WriteChars(s, type, "Win32", kPlatformWidth);
        // Remembers where the total goes, since it is not known yet. Eleven blanks hold its place
        // until STRM_PatchHeaderTotal overwrites them.
        gC.totalPosition = std::ftell(f);
        STRM_WriteChars(s, type, "           ", kTotalWidth);
        return std::ferror(f) ? 0 : 1;
    }
    // Every area holds its field and, in the ASCII form, a terminator.
    char version[kVersionWidth + 1], tag[kTagWidth + 1], name[kNameWidth + 1];
    char date[kDateWidth + 1], platform[kPlatformWidth + 1], total[kTotalWidth + 1];
    char* areas[] = {version, tag, name, date, platform, total};
    const int widths[] = {kVersionWidth, kTagWidth, kNameWidth, kDateWidth, kPlatformWidth,
                          kTotalWidth};
    for (int i = 0; i < 6; ++i) {
        // A binary read cut short by the end of the file can still return a positive count, so the
        // blanks stand in for the bytes that did not arrive.
        std::memset(areas[i], ' ', widths[i]);
        areas[i][widths[i]] = 0;
        if (STRM_ReadChars(s, type, areas[i], widths[i]) < 0)
            return 0;
        areas[i][widths[i]] = 0;
    }
    gC.totalRead = ParseLong(total, kTotalWidth);
    if (versionOut && version[1] != 'n') {
        std::string_view v(version, strnlen(version, kVersionWidth));
        while (!v.empty() && v.front() == ' ')
            v.remove_prefix(1);
        double value = 0;
        // The value is stored as written, so "8.24" gives 8.24, not the tenfold number the setter
        // takes. Text that does not parse leaves the caller's value untouched.
        const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
        if (r.ec == std::errc())
            *versionOut = value;
    }
    tag[strnlen(tag, kTagWidth)] = 0;
    const ProductTag* row = STRM_LookupProductTag(tag);
    // A tag that matches no row counts as row 0. The row is stored before the key check below, so
    // it is set even when that check refuses the header.
    gC.documentRow = row ? row->id : 0;
    // A scrambled edition's header can only be read with its keys.
    if (row && row->scrambleFlag && (row->key.empty() || PcsSettings().defaultKey.empty()))
        return 0;
    return 1;
}

// Needs a header written since the last reset, on this same stream, because only the remembered
// position tells where the field lies.
int STRM_PatchHeaderTotal(DocumentStream* s, uint8_t type, int32_t total) {
    std::FILE* f = FileOf(s);
    if (!f || gC.totalPosition < 0)
        return 0;
    const long here = std::ftell(f);
    char buf[32];
    // Eleven characters hold any 32-bit value, even -2147483648, so the patch exactly covers the
    // blanks: 1234 becomes seven blanks and "1234". In the ASCII form the line end after them
    // stays in place.
    std::snprintf(buf, sizeof buf, "%11ld", static_cast<long>(total));
    if (std::fseek(f, gC.totalPosition, SEEK_SET) != 0)
        return 0;
    std::fwrite(buf, 1, 11, f);
    if (type == STRM_BINARY_DOCUMENT)
        std::fputc(0, f);
    // Goes back to where the caller was, so that writing continues after the existing contents.
    std::fseek(f, here, SEEK_SET);
    return std::ferror(f) ? 0 : 1;
}

int32_t STRM_GetHeaderTotal() { return gC.totalRead; }
