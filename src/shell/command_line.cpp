// The command line and its file table.
#include "shell/command_line.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "platform/plat/single_instance.h"

std::vector<CmdLineFileEntry> gCmdLineFiles;

namespace {
std::vector<std::string> gArgs;
}  // namespace

void CommandLine_Set(const std::vector<std::string>& args) { gArgs = args; }

const std::vector<std::string>& CommandLine_Args() { return gArgs; }

bool IsPlainFile(const std::string& path) {
    if (path.empty() || path.size() > kMaxFilePath)
        return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string SplitFileSpec(const std::string& path, CmdLineFileEntry* entry) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec)
        return std::string();
    if (entry) {
        entry->folder = full.parent_path().string();
        if (!entry->folder.empty() && entry->folder.back() != '/')
            entry->folder += '/';
        entry->name = full.filename().string();
    }
    return full.string();
}

namespace {
// An argument written as a file's path (a folder in it or a name with an extension, not a
// switch) that names nothing on the disk: collected all the same, so that the open that takes
// it tells the user the file is not there (a second start hands it over to the running
// program, whose open says so).
bool NamesAMissingFile(const std::string& arg, const std::string& full) {
    if (arg.empty() || arg.front() == '-' || full.size() > kMaxFilePath ||
        arg.find_first_of("/.") == std::string::npos)
        return false;
    struct stat st {};
    return lstat(full.c_str(), &st) != 0 && errno == ENOENT;
}
}  // namespace

bool ParseFileArgument(const std::string& arg, CmdLineFileEntry* entry) {
    CmdLineFileEntry local;
    const std::string full = SplitFileSpec(arg, &local);
    if (!local.IsValid() || (!IsPlainFile(full) && !NamesAMissingFile(arg, full)))
        return false;
    if (entry)
        *entry = local;
    return true;
}

void ParseCommandLineFiles(const std::vector<std::string>& args) {
    gCmdLineFiles.clear();
    for (const std::string& arg : args) {
        if (static_cast<int>(gCmdLineFiles.size()) >= kMaxCmdLineFiles)
            break;
        CmdLineFileEntry entry;
        if (!ParseFileArgument(arg, &entry))
            break;
        gCmdLineFiles.push_back(entry);
    }
}

void CmdLine_FreeFiles() { gCmdLineFiles.clear(); }

bool IGESX_HasHideArg() { return plat::HasSwitchArgument(CommandLine_Args(), "HIDE"); }
