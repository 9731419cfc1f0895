// Folder search lists: the directories a folder description searches across the data roots
// and the program tree, the folder-object cache, skin files with their fallbacks, the skin
// cache folder and copying the files of one folder object into another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class _qenMultiFolder;
class qenFolder;

// Root flags of a folder description.
constexpr int32_t kFolderRootUser = 1;
constexpr int32_t kFolderRootShared = 2;
constexpr int32_t kFolderRootCustom = 4;
constexpr int32_t kFolderRootTree = 8;

// What a folder object lists.
struct FolderDesc {
    int16_t folderId = 0;      // 0..32
    std::string subPath;       // further relative path inside the folder, often empty
    std::string pattern;       // end of the file names to list, such as ".ini"
    int16_t mode = 0;          // passed to the multi folder, which does not use it
    int32_t rootFlags = 31;    // kFolderRoot* bits; other bits are ignored
};

// The directories a description searches, in order (data roots, then the program tree, each
// with its language sub-folder first when the folder id is localized). A sub-path that would
// leave its folder is refused (an error in the log) and gives no directories.
std::vector<std::string> FILE_FolderSearchList(const FolderDesc& desc);
// The multi-directory folder object of a description: from the cache while caching is on,
// else new (a cached object of the same key is then dropped from the cache).
std::shared_ptr<_qenMultiFolder> FILE_MakeFolderObject(const FolderDesc& desc);
// Sets the caching switch; returns its previous value.
bool FILE_SetFolderCaching(bool on);
// For tests: empties the cache and switches caching off.
void FILE_ResetFolderCache();

// The path of a skin file of a kind (1 Normal, 2 Hilite, 3 Other, 4 DE, 5 bmp, 6 cursors),
// with the fallbacks to the base skin and its "DE" folder. The path is returned whether or not
// the file exists. A file name that is not one safe path component gives an empty path.
void FILE_GetSkinFilePath(std::string& outPath, int16_t kind, const std::string& fileName);
// The skin cache folder: the temporary folder + "Cache/Skins/".
std::string FILE_GetSkinsCacheFolder();
// Deletes the skin cache folder with everything in it (only below the user root).
void FILE_RemoveSkinsCasheFiles();
// Copies every file the source lists into the destination's first directory; without
// overwrite, names the destination already holds are skipped. Copies only regular files that
// are not symbolic links, and only into a directory below the user, shared or custom root.
// 0 when every file was handled; 1 after the first failed copy (a message box tells the user).
int16_t FILE_CopyFolderFiles(const qenFolder& source, const qenFolder& destination,
                             bool overwrite, int32_t& count);
