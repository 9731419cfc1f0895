// The IGES hand-off to a CAM program, from the File menu and from the command line.
#include "links/iges_batch.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "document/document.h"
#include "files/filters/iges_filter.h"
#include "files/iges_files.h"
#include "files/open_dispatcher.h"
#include "platform/plat/services.h"
#include "platform/plat/single_instance.h"
#include "shell/command_line.h"

namespace {

constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kPrefsFile = 0;       // zdPrefs.ini
constexpr int16_t kDialogsFile = 1;     // zdDialogs.ini
constexpr int16_t kCamSettingsFile = 15;  // SprutCAM.ini
constexpr int32_t kNativeDocument = 1;
constexpr int16_t kOpenHandedOver = 103;
constexpr int16_t kWriteEverything = 2;
constexpr const char* kIges = "IGES";

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string SettingsPath(int16_t fileId) {
    std::string path;
    if (!FILE_GetIniFilePath(path, kSettingsFolder, fileId))
        return std::string();
    return path;
}

void ReplaceAll(std::string* text, const std::string& what, const std::string& with) {
    for (size_t at = text->find(what); at != std::string::npos;
         at = text->find(what, at + with.size()))
        text->replace(at, what.size(), with);
}

}  // namespace

bool IgesExport_SaveToIgesAs() {
    return plat::HasSwitchArgument(CommandLine_Args(), "SAVETOIGESAS");
}

bool IgesExport_GetCamCommand() { return !IgesExport_ReadCamSettings().command.empty(); }

CamSettings IgesExport_ReadCamSettings() {
    CamSettings cam;
    const std::string path = SettingsPath(kPrefsFile);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return cam;
    IniFile file(path, false);
    cam.command = file.GetString("CAM", "ExecuteCommand", std::string());
    cam.folder = file.GetString("CAM", "ExecutablePath", std::string());
    cam.arguments = file.GetString("CAM", "Arguments", std::string());
    return cam;
}

std::vector<std::string> IgesExport_CamArguments(const CamSettings& cam,
                                                 const std::string& igesPath) {
    if (cam.arguments.empty())
        return {"-ExtImport", "-POSTFIX", "Trevan", "-HOST", "Trevan", "-DOCTITLE", kCamDocTitle,
                "-DELETEIMPORTFILE", igesPath};
    std::vector<std::string> args;
    std::istringstream in(cam.arguments);
    std::string entry;
    while (in >> entry) {
        // One pass, so that a path holding "%t" is not replaced again.
        std::string out;
        for (size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '%' && i + 1 < entry.size() && (entry[i + 1] == 'f' || entry[i + 1] == 't')) {
                out += entry[i + 1] == 'f' ? igesPath : std::string(kCamDocTitle);
                ++i;
            } else {
                out += entry[i];
            }
        }
        args.push_back(out);
    }
    return args;
}

std::string IgesExport_HandOffPath(const CamSettings& cam, const std::string& folder,
                                   const std::string& name) {
    if (!name.empty())
        return folder + name;
    std::string base = cam.folder.empty() ? FILE_GetTempFolder() : cam.folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + kCamIgesFileName;
}

bool IgesExport_HandOff(const std::string& folder, const std::string& name, int16_t launch) {
    const CamSettings cam = IgesExport_ReadCamSettings();
    const std::string path = IgesExport_HandOffPath(cam, folder, name);
    FileSpec spec;
    spec.SetFullPath(path.c_str());
    if (!gDocument || spec.name[0] == '\0') {
        LOGGER_Message(("The IGES file " + path + " cannot be written.").c_str(), nullptr, -1);
        return false;
    }
    qenIGSFilterC filter(nullptr, nullptr);
    filter.LoadSettingsFrom();
    if (IgesWrite(spec, kWriteEverything, &filter) != 1)
        return false;  // the writer has told the user; the CAM program is not started
    if (launch == 1 && !cam.command.empty()) {
        const int pid = plat::StartProcess(cam.command, IgesExport_CamArguments(cam, path));
        if (pid < 0)
            LOGGER_Message(("The CAM program " + cam.command + " could not be started.").c_str(),
                           nullptr, -1);
    }
    return true;
}

void IgesExport_CopyPrefs(const std::string& settingsPath) {
    uint32_t flavorImport = 0, trimCrvOpt = 0xFFFFFFFFu, flavorExport = 0;
    int16_t autoHeal = 1, writeMsbo = 1, write2d = 1, silhouette = 0, nurbs = 1, units = 0,
            enableSprut = 0;
    std::error_code ec;
    if (!settingsPath.empty() && std::filesystem::is_regular_file(settingsPath, ec)) {
        const IniFile in(settingsPath, false);
        flavorImport = in.GetUINT32(kIges, "FlavorImport", 0);
        autoHeal = in.GetINT16(kIges, "AutoHeal", 1);
        trimCrvOpt = in.GetUINT32(kIges, "TrimCrvOpt", 0xFFFFFFFFu);
        flavorExport = in.GetUINT32(kIges, "FlavorExport", 0);
        writeMsbo = in.GetINT16(kIges, "WriteMSBO", 1);
        write2d = in.GetINT16(kIges, "Write2dCurves", 1);
        silhouette = in.GetINT16(kIges, "WriteSilhouette", 0);
        nurbs = in.GetINT16(kIges, "WriteTrimmedSurfacesAsNurbs", 1);
        units = in.GetINT16(kIges, "Units", 0);
        enableSprut = in.GetINT16(kIges, "EnableSprut", 0);
    }
    const std::string dialogs = SettingsPath(kDialogsFile);
    if (!dialogs.empty()) {
        IniFile out(dialogs, true);
        // Section "IGES", and the filter's own section so that a conversion that follows
        // writes with these settings.
        const qenIGSFilterC filter(nullptr, nullptr);
        const std::string sections[2] = {kIges, filter.Section()};
        for (const std::string& s : sections) {
            const char* section = s.c_str();
            out.SetUINT32(section, "FlavorImport", flavorImport);
            out.SetINT16(section, "AutoHeal", autoHeal != 0 ? 1 : 0);
            out.SetUINT32(section, "TrimCrvOpt", trimCrvOpt);
            out.SetUINT32(section, "FlavorExport", flavorExport);
            out.SetINT16(section, "WriteMSBO", writeMsbo != 0 ? 1 : 0);
            out.SetINT16(section, "Write2dCurves", write2d);
            out.SetINT16(section, "WriteSilhouette", silhouette != 0 ? 1 : 0);
            out.SetINT16(section, "WriteTrimmedSurfacesAsNurbs", nurbs != 0 ? 1 : 0);
            out.SetINT16(section, "Units", units);
        }
    }
    const std::string cam = SettingsPath(kCamSettingsFile);
    if (!cam.empty()) {
        IniFile out(cam, true);
        out.SetINT16(kIges, "EnableSprut", enableSprut);
    }
}

bool IgesExport_RunArguments(const std::vector<std::string>& args) {
    bool wanted = false;
    std::string document, iges;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].size() < 2 || args[i][0] != '-')
            continue;
        const std::string word = Upper(args[i].substr(1));
        auto nextPath = [&](std::string* out) {
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                *out = args[++i];
                return true;
            }
            return false;
        };
        if (word == "SETIGESEXPORTPREFS") {
            std::string path;
            if (nextPath(&path))
                IgesExport_CopyPrefs(path);
        } else if (word == "SAVETOIGESAS") {
            document.clear();
            iges.clear();
            if (nextPath(&document))
                nextPath(&iges);
            wanted = true;
        }
    }
    if (!wanted || document.empty())
        return false;
    FileSpec spec;
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(document, ec).string();
    spec.SetFullPath((ec ? document : absolute).c_str());
    if (spec.name[0] == '\0')
        return false;
    if (FILE_OpenOrImport(&spec, kNativeDocument, kOpenHandedOver) != 1)
        return false;
    std::string folder, name;
    if (!iges.empty()) {
        const std::string target = std::filesystem::absolute(iges, ec).string();
        const size_t slash = target.find_last_of('/');
        folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        name = slash == std::string::npos ? target : target.substr(slash + 1);
    }
    return IgesExport_HandOff(folder, name, 0);
}

bool IgesExport_CommandLine() { return IgesExport_RunArguments(CommandLine_Args()); }
