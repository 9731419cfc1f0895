// Folder search lists and the folder-object cache, skin file lookup, the skin cache folder and
// copying between folder objects.
#include "base/folder_search.h"

#include "base/alert_sink.h"

#include "base/app_folders.h"
#include "base/base_preferences.h"
#include "base/current_language.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "base/win_folders.h"

#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

using CacheKey = std::tuple<int16_t, std::string, std::string>;

std::map<CacheKey, std::shared_ptr<_qenMultiFolder>> gFolderCache;
bool gFolderCaching = false;

const char* SkinKindFolder(int16_t kind) {
    switch (kind) {
    case 1: return "Normal";
    case 2: return "Hilite";
    case 3: return "Other";
    case 4: return "DE";
    case 5: return "bmp";
    case 6: return "cursors";
    default: return nullptr;
    }
}

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when folder lies below one of the data roots, with no symbolic link on the way.
bool IsInDataRoot(const std::string& folder) {
    for (const std::string& root : {FILE_GetUserRoot(), FILE_GetSharedRoot(), FILE_GetCustomRoot()})
        if (!root.empty() && FILE_IsBelowRoot(root, folder))
            return true;
    return false;
}

} // namespace

std::vector<std::string> FILE_FolderSearchList(const FolderDesc& desc) {
    std::vector<std::string> list;
    std::string sub = FILE_ToSlashes(desc.subPath);
    if (!sub.empty() && sub[0] == '/')
        sub.erase(0, 1);
    if (!sub.empty()) {
        if (!FILE_IsSafeRelativePath(sub)) {
            LOGGER_Error(("Folder sub-path refused: '" + desc.subPath + "'").c_str(), __FILE__,
                         __LINE__);
            return list;
        }
        sub = FILE_WithSlash(sub);
    }
    std::string language = IString_CurrentLanguage();
    if (!FILE_IsSafeName(language))
        language.clear();
    const bool localized = !language.empty() && FILE_IsLocalizedFolder(desc.folderId);
    if (FILE_IsLayeredFolder(desc.folderId)) {
        const std::pair<int32_t, std::string> roots[] = {
            {kFolderRootUser, FILE_GetUserRoot()},
            {kFolderRootShared, FILE_GetSharedRoot()},
            {kFolderRootCustom, FILE_GetCustomRoot()}};
        for (const auto& [flag, root] : roots) {
            if (!(desc.rootFlags & flag) || root.empty())
                continue;
            const std::string base = FILE_RootFolderPath(root, desc.folderId);
            if (localized)
                list.push_back(base + language + "/" + sub);
            list.push_back(base + sub);
        }
    }
    if (desc.rootFlags & kFolderRootTree) {
        const std::string tree = _QueryAppFolderPath(desc.folderId);
        if (!tree.empty()) {
            if (localized)
                list.push_back(tree + sub + language + "/");
            list.push_back(tree + sub);
        }
    }
    return list;
}

std::shared_ptr<_qenMultiFolder> FILE_MakeFolderObject(const FolderDesc& desc) {
    const CacheKey key{desc.folderId, desc.subPath, desc.pattern};
    auto it = gFolderCache.find(key);
    if (it != gFolderCache.end() && it->second) {
        if (gFolderCaching)
            return it->second;
        it->second.reset();  // handles still holding it keep it alive
    }
    const std::vector<std::string> list = FILE_FolderSearchList(desc);
    // Folders are made in the data roots only: the program tree is the installation, which is
    // read and never written (a missing folder there lists nothing).
    std::vector<std::string> made;
    const std::string tree = _QueryAppFolderPath(desc.folderId);
    for (const std::string& folder : list)
        if (!FILE_IsLayeredFolder(desc.folderId) || tree.empty() || folder.rfind(tree, 0) != 0)
            made.push_back(folder);
    FILE_EnsureFolders(made);
    auto folder = std::make_shared<_qenMultiFolder>(list, desc.pattern, desc.mode);
    if (gFolderCaching) {
        gFolderCache[key] = folder;
        folder->SetSortMode(1);
    }
    return folder;
}

bool FILE_SetFolderCaching(bool on) {
    bool before = gFolderCaching;
    gFolderCaching = on;
    return before;
}

void FILE_ResetFolderCache() {
    gFolderCache.clear();
    gFolderCaching = false;
}

void FILE_GetSkinFilePath(std::string& outPath, int16_t kind, const std::string& fileName) {
    outPath.clear();
    if (!FILE_IsSafeName(fileName)) {
        LOGGER_Error(("Skin file name refused: '" + fileName + "'").c_str(), __FILE__, __LINE__);
        return;
    }
    const std::string skin = BasePrefs().SkinName();
    std::string base = BasePrefs().BaseSkinName();
    if (!FILE_IsSafeName(base))
        base = kDefaultBaseSkinName;
    const char* sub = SkinKindFolder(kind);
    const std::string kindPart = sub ? std::string(sub) + "/" : std::string();

    bool tried = false;
    if (kind == 5 || kind == 6) {
        FILE_ResolvePath(outPath, 27, kindPart + fileName, false, false);
        tried = true;
    } else if (FILE_IsSafeName(skin)) {
        FILE_ResolvePath(outPath, 27, skin + "/" + kindPart + fileName, false, false);
        tried = true;
    }
    if (tried && Win_FileExists(outPath.c_str()))
        return;
    FILE_ResolvePath(outPath, 27, base + "/" + kindPart + fileName, false, false);
    if (Win_FileExists(outPath.c_str()))
        return;
    FILE_ResolvePath(outPath, 27, base + "/DE/" + fileName, false, false);
}

std::string FILE_GetSkinsCacheFolder() {
    return FILE_GetTempFolder() + "Cache" + "/" + "Skins" + "/";
}

void FILE_RemoveSkinsCasheFiles() {
    const std::string folder = FILE_GetSkinsCacheFolder();
    bool removed = FILE_IsBelowRoot(FILE_GetUserRoot(), folder) &&
                   WINF_DeleteFolderTree(folder.c_str());
    if (!removed)
        LOGGER_Assert(folder.c_str(), "Can't remove dir: FILE_RemoveSkinsCasheFiles", -1);
}

int16_t FILE_CopyFolderFiles(const qenFolder& source, const qenFolder& destination,
                             bool overwrite, int32_t& count) {
    std::string destinationFolder;
    destination.GetPath(destinationFolder);
    const bool destinationOk = IsInDataRoot(destinationFolder);
    for (int32_t i = 0; i < source.GetCount(); ++i) {
        std::string from;
        std::string name;
        source.GetFullPath(i, from);
        source.GetName(i, name);
        std::string existing;
        if (!overwrite && destination.GetFullName(name, existing))
            continue;
        std::string target;
        destination.MakeFullPath(name, target);
        bool ok = destinationOk && FILE_IsSafeName(name) && IsPlainFile(from) &&
                  Win_CopyFile(from.c_str(), target.c_str(), true);
        if (!ok) {
            std::string text;
            if (gIString) {
                text = gIString->GetString(5577);
                gIString->ReleaseString(5577);
                text += "\n";
                text += gIString->GetString(5576);
                gIString->ReleaseString(5576);
            } else {
                text = "\n";
            }
            Alerts().Ask(1, text.c_str(), "Error");
            return 1;
        }
        ++count;
    }
    return 0;
}
