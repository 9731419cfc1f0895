// The IGES batch hand-off of the command line.
#include "links/iges_batch.h"

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "platform/plat/single_instance.h"
#include "shell/command_line.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
constexpr const char* kNotAvailable =
    "The IGES batch hand-off (SAVETOIGESAS) is not available in this program.";
}  // namespace

bool IgesExport_SaveToIgesAs() {
    return plat::HasSwitchArgument(CommandLine_Args(), "SAVETOIGESAS");
}

bool IgesExport_CommandLine() {
    LOGGER_Message(kNotAvailable, nullptr, -1);
    std::fprintf(stderr, "%s\n", kNotAvailable);
    return false;
}

bool IgesExport_GetCamCommand() {
    std::string path;
    // The user's preferences (settings folder 2, zdPrefs.ini).
    std::error_code ec;
    if (!FILE_GetIniFilePath(path, 2, 0) || path.empty() ||
        !std::filesystem::is_regular_file(path, ec))
        return false;
    IniFile file(path, false);
    return !file.GetString("CAM", "ExecuteCommand", std::string()).empty();
}
