// The user root and its temporary folder.
#include "base/app_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string gUserRootOverride;

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

} // namespace

std::string FILE_GetMakerSubPath() { return std::string("Korvane-Dorrin/") + "Modeling " + "V8/"; }

std::string FILE_GetUserRoot() {
    if (!gUserRootOverride.empty())
        return gUserRootOverride;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0])
        base = std::string(home) + "/.local/share";
    // Without either the root is the maker sub-path alone, relative to the current folder.
    return base.empty() ? FILE_GetMakerSubPath() : WithSlash(base) + FILE_GetMakerSubPath();
}

void FILE_SetUserRoot(const std::string& root) {
    gUserRootOverride = root.empty() ? std::string() : WithSlash(root);
}

std::string FILE_GetTempFolder() { return FILE_GetUserRoot() + "temp/"; }

void FILE_GetTempFilePath(std::string& outPath, const std::string& name) {
    std::string folder = FILE_GetTempFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    outPath = folder + name;
}
