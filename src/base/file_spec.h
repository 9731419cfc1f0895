// File specifications (a file named by folder and name, with the facts the open and save
// paths need) and the file-type table: ids, extensions and descriptions of every format.
#pragma once

#include <cstddef>
#include <cstdint>

// Room of each text field; a field holds at most kFileSpecTextSize - 1 characters.
constexpr size_t kFileSpecTextSize = 255;

// A file named by folder and name. Paths use '/'; a '\' in a path given to SetFullPath or in a
// folder given to SetFolderAndName is read as '/'.
class FileSpec {
public:
    char name[kFileSpecTextSize] = {};         // file name without folder
    char folder[kFileSpecTextSize] = {};       // folder, ending in '/' when not empty
    char displayName[kFileSpecTextSize] = {};  // not touched by Clear
    int16_t volumeId = -255;                   // 0 once the folder is resolved
    int32_t directoryId = -255;                // 0 once the folder is resolved
    int16_t spare16 = 0;
    intptr_t stream = 0;       // the document stream open on the file while it is read
    int16_t openReadOnly = 0;  // 1 when the user agreed to open a read-only document
    int16_t spare16b = 1;

    FileSpec() = default;
    // Clears the record, then SetFullPath; a null path leaves it cleared.
    explicit FileSpec(const char* fullPath);
    FileSpec(const FileSpec& other) { Copy(other); }
    FileSpec& operator=(const FileSpec& other) { return Copy(other); }
    ~FileSpec() = default;

    // Back to the defaults above (displayName stays).
    void Clear();
    // Splits a path at its last '/' into folder and name. A null path, or one longer than
    // kFileSpecTextSize - 1 characters (cutting it would name another file), leaves the record
    // cleared and gives 0; otherwise the result of ResolveVolumeIds.
    int16_t SetFullPath(const char* path);
    // Clears the record; refuses (leaving it cleared, result 0) a null folder or name, a name
    // that holds '/' or '\', and a folder or name that does not fit its field (with the '/'
    // appended to a folder that lacks one). Otherwise the result of ResolveVolumeIds.
    int16_t SetFolderAndName(const char* folderPath, const char* fileName);
    // Copies the three texts and the six numbers.
    FileSpec& Copy(const FileSpec& other);

    // The folder: copied into the buffer (at most size - 1 characters, terminated) and the
    // buffer returned when one is given with a non-zero size, else the field itself.
    const char* GetFolder(char* buffer, size_t size) const;
    // folder + name (FileSpec_JoinPath).
    char* GetFullPath(char* buffer, size_t size) const;
    // The name, or when it is empty "Untitled"-text 605, "." and the product's stem. Into the
    // buffer when one is given, else into a buffer valid until the next call.
    const char* GetNameOrUntitled(char* buffer, size_t size) const;
    // Whether folder + name is an existing regular file; the read-only state when asked.
    bool Exists(bool* outReadOnly = nullptr) const;
    // Sets or clears the file's read-only state on disk.
    bool SetReadOnly(bool readOnly) const;
    // Volume and directory ids (always 0 and 0 here); 1 on success.
    int16_t ResolveVolumeIds();
};

// folder + name into the buffer (or, with no buffer or a size below 2, into one internal
// buffer of 255 characters). Null, with the buffer emptied, when the joined length is not
// below the size.
char* FileSpec_JoinPath(const FileSpec* spec, char* buffer, size_t size);
// The spec's folder followed by the given name into the buffer; null (buffer emptied) when
// it does not fit in size.
char* FileSpecToPath(FileSpec spec, const char* fileName, char* buffer, size_t size);
// The path up to and including its last '/' (or '\') that is not its last character; a path
// without one gives its first character only. Null when it does not fit in size.
char* FolderOfPath(const char* path, char* buffer, size_t size);
bool FILE_FileSpecExists(const FileSpec* spec, bool* outReadOnly);
bool FILE_SetReadOnly(const FileSpec* spec, bool readOnly);
// Sets the file spec's folder to the program folder + "exe/" (its name is kept) and its
// volume and directory ids to 0; nothing when that folder does not fit the field.
void WINF_SetExeFolder(FileSpec* spec);

// ---- the file-type table ---------------------------------------------------------------------

// Number of rows of the table.
constexpr int kFileKindRows = 98;
// The extension (without the dot) of the first row with the id; with a buffer and a non-zero
// size it is copied (at most size - 1 characters, terminated) and the buffer returned, else
// the table's own text. Null for an unknown id (the buffer is left alone).
const char* FILE_GetKindExtension(int32_t id, char* buffer, size_t size);
// The same for the English description.
const char* FILE_GetKindText(int32_t id, char* buffer, size_t size);
// The id of the first row whose extension equals the text ignoring case; -1 when unknown or
// null. Wildcards are not interpreted ("prt*" matches only itself).
int32_t FILE_GetKindByExtension(const char* extension);
