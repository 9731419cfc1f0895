// Folders the system gives the program.
#include "app/win_folders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string gProgramDir;
bool gProgramDirKnown = false;

// Every result ends in '/', so callers can append a file name directly. When the link cannot be
// read, the current folder "./" stands in.
std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

const char* WINF_GetProgramDir(char* buffer, size_t size) {
    if (!gProgramDirKnown) {
        gProgramDir = ExecutableFolder();
        gProgramDirKnown = true;
    }
    if (buffer && size >= 2) {
        // Cuts the text to fit: with size 5, "/opt/app/" is copied as "/opt" and the terminator.
        size_t n = std::min(gProgramDir.size(), size - 1);
        std::memcpy(buffer, gProgramDir.data(), n);
        buffer[n] = '\0';
        return buffer;
    }
    return gProgramDir.c_str();
}

// Replaces the kept text, so a pointer returned earlier by WINF_GetProgramDir without a buffer
// must not be used afterwards. An empty folder only drops the kept one; the next query looks it up
// again.
void WINF_SetProgramDir(const std::string& folder) {
    if (folder.empty()) {
        gProgramDirKnown = false;
        gProgramDir.clear();
        return;
    }
    gProgramDir = folder.back() == '/' ? folder : folder + '/';
    gProgramDirKnown = true;
}
