// The older Dorrin 3D model file: the probe, opening for reading and writing, the sections in
// their fixed order, the class table, the record-length index and the close.
#include "files/drm/drm_file.h"

#include <cstring>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "files/drm/drm_codec.h"
#include "files/file_progress.h"

namespace {

// The position in this table is the class index used in the code: "file" is 60, "spline" 69,
// "RegData" 95. The file stores names instead, so moving an entry changes what existing files
// mean, while an entry without a name is an index that no name leads to.
constexpr const char* kClassNames[100] = {
    "class", "scrllbox", "cmboctl", "cursor", "window", "menu", "dialog", "btnctl", "stxtctl",
    "chkctl", "etxtctl", "lboxctl", "rboxctl", "gboxctl", "sldctl", "actctl", "thrmctl", "picctl",
    "colorTable", "cTabIterator", "cTabIPointer", "colortbl", "colorent", "layer", "layrtbl",
    "gobject", "curve", "line", "arc", "arc3pt", "arctan", "arcctr", "point", "ellipse", "chain",
    "textEd", "style", "dimen", "ldimen", "rdimen", "raddimen", "diadimen", "adimen",
    "arclendimen", "contain", "clump", "symbcopy", "symbmast", "instanc2", "wall", "grid",
    "sieve", "group", "viewobj", "view", "sheet", "model", "document", "wplane", "vdefs", "file",
    "units", "hatch", "fill", "snap", "win", "meta", "bitmap", "myCurve", "spline", "surface",
    "pcurve", "nurbsurf", "light", "volume", "pnode", "ppoint", "pline", "pcircle", "pcons",
    "ballon", "supGDT", "gdt", "label", "getinfo", "rect", "poly", "", "", "", "", "", "", "", "",
    "RegData", "", "", "", "pict",
};

constexpr uint32_t kTextProgress = 842;
constexpr uint32_t kTextTooNew = 5003;
constexpr uint32_t kTextTooNewTitle = 5004;

// The top byte is widened before the shift, as a byte of 0x80 or more promoted to int would not
// fit after moving 24 bits. Working byte by byte gives the same result on any host byte order.
uint32_t BigEndian(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void PutBigEndian(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Closes the stream and frees the object without running a close phase or writing anything. A
// caller that has read sections runs the close phase first.
void Release(DrmFile* f) {
    if (!f)
        return;
    if (f->stream)
        std::fclose(f->stream);
    delete f;
}

DrmFile* NewFile(const char* path, int32_t mode) {
    auto* f = new DrmFile;
    f->openMode = mode;
    f->mode = static_cast<char>(mode & 0xFF);
    // An empty path marks a file made from a bare stream; DrmFile_Close goes by it to leave out
    // the header and sections.
    f->path = path ? path : "";
    f->output = 1;
    return f;
}

// Called twice for a written file: on opening, to take up the header's room, and on closing, once
// the section offsets are known. Bytes 0, 4 and 8 hold the magic, the version and the start of the
// data; the offsets of sections 1 to 6 follow in bytes 12 to 35.
bool WriteHeader(DrmFile* f) {
    uint8_t header[kDrmHeaderBytes] = {};
    const uint32_t magic = f->version < 3 ? (kDrmMagic | 0xF) : kDrmMagic;
    PutBigEndian(header + 0, magic);
    PutBigEndian(header + 4, f->version);
    PutBigEndian(header + 8, kDrmHeaderBytes);
    for (int32_t id = 1; id <= 6; ++id)
        PutBigEndian(header + 8 + 4 * id, f->offsets[id]);
    return std::fseek(f->stream, 0, SEEK_SET) == 0 &&
           std::fwrite(header, 1, sizeof header, f->stream) == sizeof header;
}

// Checks the header, loads the sections and leaves the stream at the start of the model data. On
// refusal nothing stays open and *out is not set.
int16_t OpenRead(DrmFile** out, const char* path, int32_t mode) {
    auto& ctx = DrmImport();
    ctx.ResetFileState();
    DrmFile* f = NewFile(path, mode);
    f->stream = std::fopen(path, "rb");
    uint8_t header[kDrmHeaderBytes];
    if (!f->stream || std::fread(header, 1, sizeof header, f->stream) != sizeof header ||
        (BigEndian(header) & ~0xFu) != kDrmMagic) {
        Release(f);
        return 0;
    }
    // The low four bits of the magic are not part of the match: they carry the sub-version, and a
    // value of 1 makes the file's unit millimetres.
    f->subVersion = static_cast<uint8_t>(BigEndian(header) & 0xF);
    f->version = BigEndian(header + 4);
    if (f->version > 6) {
        Alerts().Ask(kMessageBoxOk, FILE_MessageText(kTextTooNew).c_str(),
                     FILE_MessageText(kTextTooNewTitle).c_str());
        Release(f);
        return 0;
    }
    for (int32_t id = 1; id <= 6; ++id)
        f->offsets[id] = BigEndian(header + 8 + 4 * id);
    const uint32_t dataStart = BigEndian(header + 8);
    // Must be set before the sections are read: DrmBytesLeft gives 0 in any other mode, and the
    // count checks of the section readers would then refuse any count above 0.
    f->mode = 'r';
    DrmFile_RunPhase(f, kDrmPhaseOpenedRead);
    std::fseek(f->stream, 0, SEEK_END);
    f->size = std::ftell(f->stream);
    if (f->size < 0)
        f->size = 0;
    {
        FileProgress progress(kTextProgress, static_cast<int32_t>(f->size));
        // Runs the table backwards, so the classes (id 1) come first, then the record lengths, and
        // the views last. The start at 5 skips the closing entry; a section added to the table
        // needs this number raised too.
        for (int32_t i = 5; i >= 0; --i) {
            const int32_t id = DrmSectionTable[i].id;
            const uint32_t offset = f->offsets[id];
            progress.Step(static_cast<int32_t>(offset));
            // An offset equal to the size still passes; one beyond it ends the import. Sections
            // loaded by then are dropped through the close phase, and the context is reset because
            // they may have filled it.
            if (static_cast<int64_t>(offset) > f->size) {
                Alerts().Ask(kMessageBoxOk, "File appears to have been truncated",
                             "Importing Dorrin 3D");
                DrmFile_RunPhase(f, kDrmPhaseCloseRead);
                Release(f);
                ctx.ResetFileState();
                return 0;
            }
            // Offset 0 means the section is absent, which is no error.
            if (offset == 0 || std::fseek(f->stream, offset, SEEK_SET) != 0)
                continue;
            f->ended = false;
            // The result is not looked at: a section that cannot be read does not stop the file
            // from opening.
            DrmSectionTable[i].handler(f, kDrmPhaseRead);
        }
    }
    f->ended = false;
    // Reading the sections may have run into the end of the file, so the stream's state is cleared
    // before going back to the data.
    std::clearerr(f->stream);
    std::fseek(f->stream, dataStart, SEEK_SET);
    ctx.fileSize = f->size;
    ctx.millimetres = f->subVersion == 1;
    *out = f;
    return 1;
}

// Opening with "wb+" empties an existing file at once, which is why the export hands in a
// temporary path.
int16_t OpenWrite(DrmFile** out, const char* path, int32_t mode) {
    DrmFile* f = NewFile(path, mode);
    f->version = 5;
    f->stream = std::fopen(path, "wb+");
    if (!f->stream || !WriteHeader(f)) {
        Release(f);
        return 0;
    }
    DrmFile_RunPhase(f, kDrmPhaseOpenedWrite);
    // The opening phase may have moved the stream; the data has to start right behind the header,
    // as the header's third value says.
    if (std::fseek(f->stream, kDrmHeaderBytes, SEEK_SET) != 0) {
        Release(f);
        return 0;
    }
    f->mode = 'w';
    *out = f;
    return 1;
}

}  // namespace

// ---- the import context ----

void DrmImportContext::ResetFileState() {
    // This is the part OpenRead clears for each file. Import settings are left alone there, so
    // options chosen before the file is opened still hold while it is read.
    fileSize = 0;
    millimetres = false;
    groupDepth = 0;
    layerMap.clear();
    readingSymbol = false;
}

void DrmImportContext::ResetLetters() {
    groupLetter = nullptr;
    symbolRefsLetter = nullptr;
}

void DrmImportContext::ResetImportSettings() {
    createLayers = 1;
    keepEmptyLayers = 1;
    autoHeal = 0;
    autoFeatureRecognition = 0;
    forcedLayer = -1;
    currentGroup = nullptr;
    modelNumber = 0;
    arrowKind = 0;
    arrowSize = 0.0f;
    lastStyle.reset();
    solidList = faceList = surfaceList = nullptr;
    discardSurfaceEntities = false;
    symbolEntities.clear();
    symbols.clear();
    currentSymbol = nullptr;
    symbolDepth = 0;
    trimCollection = nullptr;
    modelLayerShown = 1;
    recordCountdown = 100;
    viewsRead = false;
}

void DrmImportContext::Reset() {
    ResetFileState();
    ResetLetters();
    ResetImportSettings();
    withFilterOptions = false;
    displayAllLayers = false;
    fileClassVersion = 12;
    // Together with the three partial resets this brings back the defaults. The 12 set above is
    // also what DrmSection_Classes takes for a file without a "file" class.
    importList = nullptr;
}

DrmImportContext& DrmImport() {
    // One context serves the whole program, so two imports cannot run side by side without
    // overwriting each other's state.
    static DrmImportContext context;
    return context;
}

// This is the writing order; reading goes the other way. Classes come last because writing earlier
// data can still add a class or settle its version through DrmFile_ClassVersion. The entry with id
// 0 ends the loops of DrmFile_RunPhase and DrmFile_Close.
const DrmSectionEntry DrmSectionTable[7] = {
    {6, DrmSection_Views}, {4, DrmSection_HeaderVars}, {3, DrmSection_Symbols},
    {2, DrmSection_Layers}, {5, DrmSection_Index}, {1, DrmSection_Classes}, {0, nullptr},
};

// Reverses the four bytes: 0x12345678 becomes 0x78563412.
uint32_t DrmSwap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Probes a file without a message or any change to the import context. Errors: 1 not opened, 2
// shorter than a header, 3 wrong magic, 4 version 8 or higher. The order matters, as the header
// bytes are valid only after the full read.
int16_t DrmFile_CheckPath(const char* path, int16_t* errorOut) {
    int16_t error = 0;
    std::FILE* stream = path ? std::fopen(path, "rb") : nullptr;
    uint8_t header[kDrmHeaderBytes];
    if (!stream)
        error = 1;
    else if (std::fread(header, 1, sizeof header, stream) != sizeof header)
        error = 2;
    else if ((BigEndian(header) & ~0xFu) != kDrmMagic)
        error = 3;
    else if (BigEndian(header + 4) >= 8)
        error = 4;
    if (stream)
        std::fclose(stream);
    if (errorOut)
        *errorOut = error;
    return error == 0 ? 1 : 0;
}

int16_t DrmFile_Check(const FileSpec& spec, int16_t* errorOut) {
    char path[1024];
    if (!FileSpecToPath(spec, spec.name, path, sizeof path)) {
        if (errorOut)
            *errorOut = 1;
        return 0;
    }
    return DrmFile_CheckPath(path, errorOut);
}

// Two mode bits choose between reading and writing; any other combination gives 0. The length is
// only tested for zero, so the path must be null-terminated. *out is cleared first and stays null
// on failure.
int16_t DrmFile_Open(DrmFile** out, const char* path, int32_t pathLength, int32_t mode) {
    if (!out)
        return 0;
    *out = nullptr;
    if (!path || pathLength == 0) {
        DrmImport().ResetFileState();
        return 0;
    }
    if ((mode & 0xC0) == kDrmModeRead)
        return OpenRead(out, path, mode);
    if ((mode & 0xC0) == kDrmModeWrite)
        return OpenWrite(out, path, mode);
    return 0;
}

// Wraps a stream without reading or writing a header. The DrmFile takes the stream over:
// DrmFile_Close closes it. Reading starts with version 0, for which the class table has names
// without versions.
DrmFile* DrmFile_FromStream(std::FILE* stream, char mode) {
    auto* f = NewFile(nullptr, mode == 'r' ? kDrmModeRead : kDrmModeWrite);
    f->mode = mode;
    f->stream = stream;
    f->version = mode == 'w' ? 5 : 0;
    if (stream && mode == 'r') {
        const long at = std::ftell(stream);
        std::fseek(stream, 0, SEEK_END);
        f->size = std::ftell(stream);
        // Measuring the size moved the stream; the caller's position is put back.
        std::fseek(stream, at, SEEK_SET);
    }
    return f;
}

// Completes a written file, then frees it whatever the outcome, so the pointer is invalid after
// the call. The result is 0 for null or a failed write; closing a file that was read gives 1.
int16_t DrmFile_Close(DrmFile* f) {
    if (!f)
        return 0;
    const bool writing = f->stream && f->mode == 'w';
    // A bare stream (no path) has neither header nor sections to complete.
    if (writing && !f->path.empty()) {
        // Records still open are ended first, since the sections must not land inside one.
        while (f->depth > 0)
            DrmEndRecord(f, 1);
        DrmPutCompactInt(f, -1);
        DrmPutCompactInt(f, -1);
        for (int32_t i = 0; DrmSectionTable[i].id; ++i) {
            // The offset is taken just before the handler writes. If the views start at byte 5000,
            // offsets[6] becomes 5000 and goes to header bytes 32 to 35. A failed ftell leaves 0,
            // which a reader takes as an absent section.
            const long at = std::ftell(f->stream);
            f->offsets[DrmSectionTable[i].id] = at < 0 ? 0 : static_cast<uint32_t>(at);
            DrmSectionTable[i].handler(f, kDrmPhaseWrite);
        }
        WriteHeader(f);
        std::fseek(f->stream, 0, SEEK_END);
    }
    // A write that failed anywhere (the disk full, the stream broken) fails the close.
    bool failed = false;
    // Buffered data may reach the disk only with the flush, so a full disk can show up here first.
    // It has to happen before Release, which ignores the result of fclose.
    if (f->stream)
        failed = std::fflush(f->stream) != 0 || std::ferror(f->stream) != 0;
    // Clears the class and length lists, so it must come after the sections are written from them.
    DrmFile_RunPhase(f, writing ? kDrmPhaseCloseWrite : kDrmPhaseCloseRead);
    Release(f);
    DrmImport().ResetLetters();
    return writing && failed ? 0 : 1;
}

void DrmFile_RunPhase(DrmFile* f, int32_t phase) {
    for (int32_t i = 0; DrmSectionTable[i].id; ++i)
        DrmSectionTable[i].handler(f, phase);
}

// Counts to the end of the current record or of the file, whichever comes first. With a size of
// 1000 and the stream at 280, a record ending at 300 leaves 20, and no record (-1) leaves 720.
// Readers hold counts against it before they allocate.
int64_t DrmBytesLeft(DrmFile* f) {
    if (!f || !f->stream || f->mode != 'r')
        return 0;
    const int64_t at = DrmTell(f);
    const int64_t end = f->recordEnd >= 0 && f->recordEnd < f->size ? f->recordEnd : f->size;
    return at < 0 || at > end ? 0 : end - at;
}

int64_t DrmTell(DrmFile* f) {
    if (!f || !f->stream)
        return 0;
    // While reading, a readAt of 0 or more is the position and the stream is not asked. Code that
    // moves the stream itself must set it to -1, as DrmSeek does.
    if (f->readAt >= 0 && f->mode == 'r')
        return f->readAt;
    return std::ftell(f->stream);
}

bool DrmSeek(DrmFile* f, int64_t position) {
    if (!f || !f->stream || position < 0)
        return false;
    f->readAt = -1;
    std::clearerr(f->stream);
    return std::fseek(f->stream, static_cast<long>(position), SEEK_SET) == 0;
}

// Returns the previous limit, which the caller keeps and hands to DrmLeaveRecord. Inside a record
// ending at 500, an inner end of 620 becomes 500.
int64_t DrmEnterRecord(DrmFile* f, int64_t end) {
    const int64_t outer = f->recordEnd;
    // A record inside another ends with it at the latest.
    f->recordEnd = outer >= 0 && end > outer ? outer : end;
    f->readAt = -1;
    return outer;
}

// Restores the outer limit without moving the stream. The cut flag is cleared here, so the outer
// record does not learn of it unless the caller passes the false on.
bool DrmLeaveRecord(DrmFile* f, int64_t outerEnd) {
    const bool whole = !f->cut;
    f->cut = false;
    f->recordEnd = outerEnd;
    f->readAt = -1;
    return whole;
}

// ---- classes ----

int32_t DrmFile_FindClass(DrmFile* f, int16_t classIndex, bool add) {
    for (size_t i = 0; i < f->classes.size(); ++i)
        if (f->classes[i].index == classIndex)
            return static_cast<int32_t>(i);
    if (!add)
        return -1;
    // A new class starts at version 0, which DrmFile_ClassVersion takes as not yet chosen. The
    // result is a position in the list, not the class index, and DrmBeginRecord is given that
    // position; entries must therefore keep their order.
    f->classes.push_back(DrmClassEntry{classIndex, 0});
    return static_cast<int32_t>(f->classes.size() - 1);
}

uint16_t DrmFile_ClassVersion(DrmFile* f, int16_t classIndex, uint16_t defaultVersion) {
    if (f->mode == 'w') {
        auto& e = f->classes[static_cast<size_t>(DrmFile_FindClass(f, classIndex, true))];
        // The default is stored as well as returned, so the class table written at the close names
        // the version the records were written in. A version set earlier wins over the default.
        if (e.version == 0)
            e.version = defaultVersion;
        return e.version;
    }
    const int32_t at = DrmFile_FindClass(f, classIndex, false);
    return at < 0 ? 0 : f->classes[static_cast<size_t>(at)].version;
}

int16_t DrmClassIndexFromName(const char* name) {
    if (!name || std::strcmp(name, "point") == 0)
        return 0;
    // Eight characters decide, so a name shortened to that length is still found: "colorTab" gives
    // 18 like "colorTable". Unknown names give 0.
    for (int16_t i = 0; i < 100; ++i)
        if (kClassNames[i][0] && std::strncmp(name, kClassNames[i], 8) == 0)
            return i;
    return 0;
}

void DrmClassNameFromIndex(int16_t index, int32_t bufferLength, char* buffer) {
    if (!buffer || bufferLength <= 0)
        return;
    const char* name = index >= 0 && index < 100 ? kClassNames[index] : "";
    std::strncpy(buffer, name, static_cast<size_t>(bufferLength - 1));
    // strncpy adds no terminator when the name fills the room, so the last byte is set here.
    buffer[bufferLength - 1] = 0;
}

int32_t DrmSection_Classes(DrmFile* f, int32_t phase) {
    if (phase == kDrmPhaseCloseRead || phase == kDrmPhaseCloseWrite) {
        f->classes.clear();
        return 0;
    }
    if (phase == kDrmPhaseRead) {
        int32_t count = 0;
        int32_t total = DrmRecord(f, "i", &count);
        // The count is checked before memory is reserved for it. Taking each entry as at least one
        // byte, more entries than bytes left cannot be real.
        if (total < 0 || count < 0 || count >= kDrmMaxClasses || count > DrmBytesLeft(f))
            return -2;
        f->classes.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            // The array is zeroed and one byte longer than the 256 offered, which keeps the name
            // terminated.
            char name[257] = {};
            uint16_t length = 256;
            uint16_t version = 0;
            const int32_t r = f->version != 0 ? DrmRecord(f, "Cs", &length, name, &version)
                                              : DrmRecord(f, "C", &length, name);
            if (r < 0)
                return -1;
            // An entry with an unknown name is kept too, as index 0; dropping it would shift the
            // positions of those behind it.
            f->classes.push_back(DrmClassEntry{DrmClassIndexFromName(name), version});
        }
        // The version of class "file" is the content version the readers go by.
        const int32_t at = DrmFile_FindClass(f, 60, false);
        DrmImport().fileClassVersion =
            at < 0 ? 12 : static_cast<int16_t>(f->classes[static_cast<size_t>(at)].version);
        return total;
    }
    if (phase == kDrmPhaseWrite) {
        auto count = static_cast<int32_t>(f->classes.size());
        int32_t total = DrmRecord(f, "i", &count);
        for (auto& e : f->classes) {
            char name[257] = {};
            DrmClassNameFromIndex(e.index, sizeof name, name);
            auto length = static_cast<uint16_t>(std::strlen(name));
            total += f->version != 0 ? DrmRecord(f, "Cs", &length, name, &e.version)
                                     : DrmRecord(f, "C", &length, name);
        }
        return total;
    }
    return 0;
}

int32_t DrmSection_Index(DrmFile* f, int32_t phase) {
    if (phase == kDrmPhaseCloseRead || phase == kDrmPhaseCloseWrite) {
        f->lengths.clear();
        return 0;
    }
    if (phase != kDrmPhaseRead && phase != kDrmPhaseWrite)
        return 0;
    // The first of the two values is written as 0 and ignored on reading.
    int32_t zero = 0;
    auto count = static_cast<int32_t>(f->lengths.size());
    int32_t total = DrmRecord(f, "ii", &zero, &count);
    if (phase == kDrmPhaseRead) {
        if (total < 0 || count < 0 || count > DrmBytesLeft(f))
            return -2;
        // The list gets its full size first, because the read below fills it in place.
        f->lengths.assign(static_cast<size_t>(count), 0);
    }
    if (count > 0)
        total += DrmRecord(f, "*l", count, f->lengths.data());
    return total;
}
