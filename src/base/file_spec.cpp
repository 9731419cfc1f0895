// File specifications and the file-type table.
#include "base/file_spec.h"

#include "base/product_table.h"
#include "base/win_folders.h"
#include "base/istring.h"
#include "base/text_utils.h"

#include <cstring>
#include <string>

namespace {

struct FileKindRow {
    int32_t id;
    const char* extension;
    const char* description;
};

// Looked up from the first row; ids 22 and 69 appear twice.
constexpr FileKindRow kFileKinds[] = {
    {0, "*", "All Files"},
    {1, "zd", "Dorrin Solids (Binary)"},
    {2, "asc", "Dorrin Solids (ASCII)"},
    {16, "drm", "Dorrin 3 (Binary)"},
    {3, "dxf", "DXF"},
    {18, "dwg", "DWG"},
    {4, "sat", "ACIS SAT"},
    {6, "igs", "IGES"},
    {34, "stp", "STEP"},
    {37, "prt*", "ProE prt"},
    {7, "fac", "Facet"},
    {15, "spl", "Spline"},
    {5, "stl", "3D Systems"},
    {14, "wrl", "Virtual Reality Modelling Language"},
    {36, "cgm", "Computer Graphics Metafile"},
    {63, "pdf", "Portable Document Format"},
    {31, "raw", "Raw Triangles"},
    {32, "ai", "Adobe Illustrator"},
    {33, "3ds", "3D Studio"},
    {45, "cob", "Caligari Truespace"},
    {48, "obj", "Maya/Alias"},
    {46, "3dm", "Rhino"},
    {17, "qm", "Quad Mesh"},
    {12, "eps", "Encapsulated Postscript"},
    {19, "bmp", "Windows Bitmap"},
    {20, "tga", "Targa"},
    {21, "tif", "TIFF"},
    {22, "jpeg", "JPEG"},
    {23, "lwi", "LightWorks Image"},
    {74, "lwi", "All LightWorks formats"},
    {10, "mov", "Movie"},
    {8, "wmf", "Windows MetaFile"},
    {24, "dsm", "DS Material Definition"},
    {25, "dsf", "DS Foreground Definition"},
    {26, "dsb", "DS Background Definition"},
    {27, "dsd", "DS Decal Definition"},
    {9, "aif", "AIFF"},
    {11, "???", "3DMF"},
    {13, "bin", "Raw Binary"},
    {28, "mov", "QTVR Panoramic Movie"},
    {29, "mov", "QTVR Object Movie"},
    {30, "log", "Data Log"},
    {35, "geo", "Aircraft Geometry"},
    {39, "mov", "QT Walk Through Movie"},
    {40, "mov", "QT Fly By Movie"},
    {41, "mov", "QT Paths Movie"},
    {65, "mov", "QT Static Movie"},
    {56, "o2c", "O2C"},
    {47, "w3d", "Macromedia"},
    {42, "x_t", "ParaSolids .x_t Ascii"},
    {49, "x_b", "ParaSolids .x_b Binary"},
    {50, "x_t", "ParaSolids .x_t Ascii"},
    {51, "g", "Granite One"},
    {54, "neu", "Neutral"},
    {53, "vda", "VDA"},
    {52, "dll", "System Dyn Library"},
    {57, "dr6", "Dorrin Oskith"},
    {58, "mtx", "Viewpoint Media"},
    {60, "c3d", "Mechsoft Part"},
    {61, "edm", "e-Dorrin"},
    {44, "dat", "Surface Grid"},
    {59, "ds", "Dorrin Solids"},
    {38, "model", "Catia v4"},
    {64, "dwg", "Autocad"},
    {43, "txt", "ASCII text"},
    {62, "bmp", "Picture"},
    {66, "bmp", "2D Image"},
    {68, "jpg", "JPG"},
    {22, "jpeg", "JPEG"},
    {69, "png", "PNG"},
    {69, "png", "PNG"},
    {75, "pbm", "PBM"},
    {76, "pgm", "PGM"},
    {70, "ppm", "PPM"},
    {71, "xbm", "XBM"},
    {72, "xpm", "XPM"},
    {67, "bmp", "2D Image"},
    {77, "lwi", "LightWorks Image"},
    {78, "tga", "Targa"},
    {79, "tif", "TIFF"},
    {80, "bmp", "Background"},
    {81, "gif", "GIF"},
    {82, "hdr", "HDR"},
    {83, "ico", "ICO"},
    {84, "wbmp", "WBMP"},
    {85, "bmp", "Alpha"},
    {86, "cut", "CUT"},
    {87, "g3", "FAXG3"},
    {88, "iff", "IFF"},
    {89, "lbm", "LBM"},
    {90, "jng", "JNG"},
    {91, "koa", "KOA"},
    {92, "mng", "MNG"},
    {93, "pcd", "PCD"},
    {94, "pcx", "PCX"},
    {95, "psd", "PSD"},
    {96, "ras", "RAS"},
    {97, "sgi", "SGI"},
};
static_assert(sizeof kFileKinds / sizeof kFileKinds[0] == kFileKindRows);

const FileKindRow* FindKind(int32_t id) {
    for (const FileKindRow& row : kFileKinds)
        if (row.id == id)
            return &row;
    return nullptr;
}

const char* CopyOut(const char* text, char* buffer, size_t size) {
    if (buffer && size > 0) {
        StrCopyN(buffer, text, static_cast<uint32_t>(size));
        return buffer;
    }
    return text;
}

std::string ToSlashes(const char* text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

} // namespace

// ---- FileSpec --------------------------------------------------------------------------------

FileSpec::FileSpec(const char* fullPath) {
    if (fullPath)
        SetFullPath(fullPath);
}

void FileSpec::Clear() {
    name[0] = '\0';
    folder[0] = '\0';
    volumeId = -255;
    directoryId = -255;
    spare16 = 0;
    stream = 0;
    openReadOnly = 0;
    spare16b = 1;
}

int16_t FileSpec::SetFullPath(const char* path) {
    Clear();
    if (!path)
        return 0;
    const std::string full = ToSlashes(path);
    if (full.size() >= kFileSpecTextSize)
        return 0;
    const size_t slash = full.rfind('/');
    if (slash == std::string::npos) {
        StrCopyN(name, full.c_str(), sizeof name);
    } else {
        StrCopyN(folder, full.substr(0, slash + 1).c_str(), sizeof folder);
        StrCopyN(name, full.c_str() + slash + 1, sizeof name);
    }
    return ResolveVolumeIds();
}

int16_t FileSpec::SetFolderAndName(const char* folderPath, const char* fileName) {
    Clear();
    if (!folderPath || !fileName || std::strchr(fileName, '/') || std::strchr(fileName, '\\'))
        return 0;
    std::string dir = ToSlashes(folderPath);
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    if (dir.size() >= kFileSpecTextSize || std::strlen(fileName) >= kFileSpecTextSize)
        return 0;
    StrCopyN(folder, dir.c_str(), sizeof folder);
    StrCopyN(name, fileName, sizeof name);
    return ResolveVolumeIds();
}

FileSpec& FileSpec::Copy(const FileSpec& other) {
    if (this == &other)
        return *this;
    StrCopyN(name, other.name, sizeof name);
    StrCopyN(folder, other.folder, sizeof folder);
    StrCopyN(displayName, other.displayName, sizeof displayName);
    volumeId = other.volumeId;
    directoryId = other.directoryId;
    spare16 = other.spare16;
    stream = other.stream;
    openReadOnly = other.openReadOnly;
    spare16b = other.spare16b;
    return *this;
}

const char* FileSpec::GetFolder(char* buffer, size_t size) const {
    return CopyOut(folder, buffer, size);
}

char* FileSpec::GetFullPath(char* buffer, size_t size) const {
    return FileSpec_JoinPath(this, buffer, size);
}

const char* FileSpec::GetNameOrUntitled(char* buffer, size_t size) const {
    static char untitled[kFileSpecTextSize];
    std::string text = name;
    if (text.empty()) {
        if (gIString) {
            text = gIString->GetString(605);
            gIString->ReleaseString(605);
        }
        text += ".";
        text += ProductTable::StemOrDefault();
    }
    if (buffer && size > 0) {
        StrCopyN(buffer, text.c_str(), static_cast<uint32_t>(size));
        return buffer;
    }
    StrCopyN(untitled, text.c_str(), sizeof untitled);
    return untitled;
}

bool FileSpec::Exists(bool* outReadOnly) const { return FILE_FileSpecExists(this, outReadOnly); }

bool FileSpec::SetReadOnly(bool readOnly) const { return FILE_SetReadOnly(this, readOnly); }

int16_t FileSpec::ResolveVolumeIds() {
    return Win_StubZeroPair(folder, &volumeId, &directoryId) ? 1 : 0;
}

// ---- path helpers ----------------------------------------------------------------------------

char* FileSpec_JoinPath(const FileSpec* spec, char* buffer, size_t size) {
    static char shared[kFileSpecTextSize];
    if (!buffer || size < 2) {
        buffer = shared;
        size = sizeof shared;
    }
    buffer[0] = '\0';
    if (!spec)
        return nullptr;
    const size_t folderLength = strnlen(spec->folder, sizeof spec->folder);
    const size_t nameLength = strnlen(spec->name, sizeof spec->name);
    if (folderLength + nameLength >= size)
        return nullptr;
    std::memcpy(buffer, spec->folder, folderLength);
    std::memcpy(buffer + folderLength, spec->name, nameLength);
    buffer[folderLength + nameLength] = '\0';
    return buffer;
}

char* FileSpecToPath(FileSpec spec, const char* fileName, char* buffer, size_t size) {
    if (!buffer || size < 1)
        return nullptr;
    buffer[0] = '\0';
    const std::string path = std::string(spec.folder) + (fileName ? fileName : "");
    if (path.size() >= size)
        return nullptr;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}

char* FolderOfPath(const char* path, char* buffer, size_t size) {
    if (!buffer || size < 1)
        return nullptr;
    buffer[0] = '\0';
    if (!path)
        return nullptr;
    const size_t length = std::strlen(path);
    size_t keep = length ? 1 : 0;
    for (size_t i = length; i-- > 0;) {
        if ((path[i] == '/' || path[i] == '\\') && i + 1 < length) {
            keep = i + 1;
            break;
        }
    }
    if (keep >= size)
        return nullptr;
    std::memcpy(buffer, path, keep);
    buffer[keep] = '\0';
    return buffer;
}

bool FILE_FileSpecExists(const FileSpec* spec, bool* outReadOnly) {
    if (!spec)
        return false;
    char path[kFileSpecTextSize];
    if (!FileSpec_JoinPath(spec, path, sizeof path))
        return false;
    return Win_FileExists(path, outReadOnly);
}

bool FILE_SetReadOnly(const FileSpec* spec, bool readOnly) {
    if (!spec)
        return false;
    char path[kFileSpecTextSize];
    if (!FileSpec_JoinPath(spec, path, sizeof path))
        return false;
    return Win_SetFileReadOnly(path, readOnly);
}

void WINF_SetExeFolder(FileSpec* spec) {
    if (!spec)
        return;
    const std::string folder = std::string(WINF_GetProgramDir()) + "exe/";
    if (folder.size() >= sizeof spec->folder)
        return;  // a folder cut short would name another one
    std::memcpy(spec->folder, folder.c_str(), folder.size() + 1);
    spec->volumeId = 0;
    spec->directoryId = 0;
}

// ---- the file-type table ---------------------------------------------------------------------

const char* FILE_GetKindExtension(int32_t id, char* buffer, size_t size) {
    const FileKindRow* row = FindKind(id);
    return row ? CopyOut(row->extension, buffer, size) : nullptr;
}

const char* FILE_GetKindText(int32_t id, char* buffer, size_t size) {
    const FileKindRow* row = FindKind(id);
    return row ? CopyOut(row->description, buffer, size) : nullptr;
}

int32_t FILE_GetKindByExtension(const char* extension) {
    if (!extension)
        return -1;
    for (const FileKindRow& row : kFileKinds)
        if (StrEqualNoCase(row.extension, extension, -1))
            return row.id;
    return -1;
}
