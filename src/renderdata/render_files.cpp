// Texture file names: paths that exist, and names looked up in the textures folder.
#include "renderdata/render_files.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "base/folder_search.h"
#include "base/log.h"
#include "base/qen_folder.h"

namespace {

constexpr int16_t kTexturesFolder = 12;

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const char* RENDER_FixFileName(const char* name, char* buffer, size_t size) {
    static char shared[256];
    if (!buffer || size == 0) {
        buffer = shared;
        size = sizeof shared;
    }
    std::memset(buffer, 0, size);
    if (!name || !*name)
        return buffer;
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::string found;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && IsFile(path)) {
        found = path;
    } else {
        // Names from documents and spec files may carry the folders of another machine: only
        // the file name is looked for, and only in the textures folder.
        const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
        FolderDesc desc;
        desc.folderId = kTexturesFolder;
        qenFolder folder(desc);
        if (leaf.empty() || leaf == "." || leaf == ".." || !folder.GetFullName(leaf, found)) {
            LOGGER_Assert("const char* _FixFileName, !folder.GetFullName(SrcFile, s) ", __FILE__, __LINE__);
            return buffer;
        }
    }
    if (found.size() >= size) {
        LOGGER_Error(("A texture path too long to use: " + found).c_str(), __FILE__, __LINE__);
        return buffer;
    }
    std::memcpy(buffer, found.c_str(), found.size());
    return buffer;
}
