// The picture chooser of the folder drop-downs. Pictures are copied as they are; none is
// converted.
#include "toolkit/image_file_chooser.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <system_error>

#include "base/alert_sink.h"
#include "shell/file_dialogs.h"
#include <cstring>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"

namespace {

namespace fs = std::filesystem;

bool SameContents(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return fa && fb &&
           std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb));
}

void Tell(const std::string& text) { AlertBox(kMessageBoxOk, text.c_str(), "Pictures"); }

}  // namespace

bool ImageFile_ChooseAndConvert(std::string* name, int16_t folderId, int16_t fileKinds) {
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, fileKinds) || !spec.name[0])
        return false;
    const fs::path source = fs::path(spec.folder) / spec.name;
    // A picture of that name anywhere in the folder (the user's copy or the program's) is the
    // one the folder lists: take it when it is the chosen file, never shadow or replace it.
    if (folderId >= 0 && folderId <= 32) {
        FolderDesc desc;
        desc.folderId = folderId;
        qenFolder folder(desc);
        folder.Refresh(1);
        for (int32_t i = 0; i < folder.GetCount(); ++i) {
            const char* listed = folder.GetNameText(i);
            std::string path;
            if (!listed || std::strcmp(listed, spec.name) != 0 || !folder.GetFullPath(i, path))
                continue;
            std::error_code ec;
            if (!fs::equivalent(source, path, ec) && !SameContents(source, path)) {
                Tell(std::string("A different picture named \"") + spec.name +
                     "\" is already in the folder; rename the file to add it.");
                return false;
            }
            if (name)
                *name = spec.name;
            return true;
        }
    }
    // The folder itself (an empty name copies nothing): the user's own for layered folders.
    std::string target;
    FILE_ResolvePath(target, folderId, "", true, false);
    if (!target.empty())
        target += spec.name;
    if (target.empty()) {
        Tell(std::string("The picture \"") + spec.name + "\" cannot be placed in this folder.");
        return false;
    }
    std::error_code ec;
    const fs::path destination(target);
    fs::create_directories(destination.parent_path(), ec);
    if (!fs::copy_file(source, destination, fs::copy_options::none, ec) || ec) {
        Tell(std::string("The picture \"") + spec.name + "\" could not be copied: " +
             ec.message());
        return false;
    }
    if (name)
        *name = spec.name;
    return true;
}
