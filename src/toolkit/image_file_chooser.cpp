// The picture chooser of the folder drop-downs. Pictures are copied as they are; none is
// converted.
#include "toolkit/image_file_chooser.h"

#include <filesystem>
#include <system_error>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "platform/plat/services.h"
#include "shell/file_dialogs.h"
#include "shell/ui_text.h"

namespace {

namespace fs = std::filesystem;

// Takes the user's pick from the open dialog, checks its suffix, resolves the target folder and
// copies the file there, then reports the outcome in a message box. The caller's name is written
// only after a successful copy, so on any false result it is unchanged.
constexpr uint32_t kTextRefused = 5593, kTextCopied = 5265, kTextNotCopied = 5266, kTextFrom = 5267,
                   kTextTo = 5268;

// Matched as written, without folding case: "photo.jpg" passes and "PHOTO.JPG" does not.
const char* const kEveryKind[] = {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"};
const char* const kKind66[] = {".png", ".pbm", ".pgm", ".ppm", ".xbm", ".xpm", ".gif", ".hdr",
                               ".ico", ".wbmp", ".cut", ".g3", ".iff", ".lbm", ".jng", ".koa",
                               ".mng", ".pcd", ".pcx", ".psd", ".ras", ".sgi"};

// Copies over an existing file; false for a copy onto the source itself (compared by device
// and inode), which must never truncate it.
bool CopyInto(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    // The existence test comes first because two paths can only be compared as the same file when
    // the destination is there.
    if (fs::exists(destination, ec) && fs::equivalent(source, destination, ec))
        return false;
    // The error code is not looked at here; a folder that could not be made shows up as a failing
    // copy below.
    fs::create_directories(destination.parent_path(), ec);
    if (!plat::CopyFileTo(source.string(), destination.string(), true) || !fs::is_regular_file(destination, ec))
        return false;
    // A file that cannot be made writable counts as a failed copy, since the result is taken from
    // this call's error code.
    fs::permissions(destination, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

}  // namespace

bool ImageFile_IsAcceptedName(const std::string& name, int16_t fileKind) {
    for (const char* suffix : kEveryKind)
        if (name.find(suffix) != std::string::npos)
            return true;
    // Every other kind stops at the common suffixes: "a.png" is accepted for 66 and refused for
    // 80.
    if (fileKind == kImageKindsAll)
        for (const char* suffix : kKind66)
            if (name.find(suffix) != std::string::npos)
                return true;
    return false;
}

bool ImageFile_ChooseAndCopy(std::string* name, int16_t folderId, int16_t fileKind) {
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, fileKind) || !spec.name[0])
        return false;
    const std::string chosen = spec.name;
    const fs::path source = fs::path(spec.folder) / chosen;
    if (!ImageFile_IsAcceptedName(chosen, fileKind)) {
        AlertBox(kMessageBoxOk, Menu_Text(kTextRefused).c_str(), "Warning!");
        return false;
    }
    std::string folder;
    FILE_ResolvePath(folder, folderId, "", true, false);
    // An unresolved folder leaves this path empty; the copy is then not tried and the error box
    // shows no target.
    const fs::path destination = folder.empty() ? fs::path() : fs::path(folder) / chosen;
    const bool copied = !folder.empty() && CopyInto(source, destination);
    const std::string text = Menu_Text(copied ? kTextCopied : kTextNotCopied) + "\n\n" + Menu_Text(kTextFrom) + "\n" +
                             source.string() + "\n\n" + Menu_Text(kTextTo) + "\n" + destination.string();
    AlertBox(kMessageBoxOk, text.c_str(), copied ? "" : "Error");
    if (!copied)
        return false;
    // Only the reported name is cut, as the file has already been copied under its full name. The
    // pointer may be null when the caller does not need it.
    if (name)
        *name = chosen.substr(0, 254);
    return true;
}
