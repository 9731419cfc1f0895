// The IGES hand-off to an outside CAM program: File > Send to CAM Program... writes the model
// as an IGES file into the CAM program's folder and starts the program on it, and the command
// line "-SAVETOIGESAS document [IGES-file]" (with "-SETIGESEXPORTPREFS settings-file" and
// "-HIDE") converts a document without showing a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The IGES file name of a hand-off that names none, and the title given to the CAM program.
inline constexpr const char* kCamIgesFileName = "Trevan.igs";
inline constexpr const char* kCamDocTitle = "TrevanExport";

// True when an argument is the switch "SAVETOIGESAS" (a whole argument, any case).
bool IgesExport_SaveToIgesAs();
// Runs the switch words of the command line in order: "-SETIGESEXPORTPREFS path" copies the
// IGES settings at once; "-SAVETOIGESAS document [IGES-file]" (a later one overrides) is carried
// out after every word was read: the document is opened as it is written (letter case kept)
// and written as IGES, to the CAM folder as "Trevan.igs" without a second path; nothing is
// started. True when an IGES file was written.
bool IgesExport_CommandLine();
// The same over the given arguments (the program's own name not among them).
bool IgesExport_RunArguments(const std::vector<std::string>& args);

// True when the user's settings name a CAM program to hand models to: zdPrefs.ini [CAM]
// "ExecuteCommand", empty by default. File > item 11 is offered only then.
bool IgesExport_GetCamCommand();

// The CAM program's settings (zdPrefs.ini [CAM], read again at each hand-off): the program,
// its folder and the argument pattern ("Arguments": blank-separated entries, "%f" the IGES
// path, "%t" the title; empty: the program's own import arguments).
struct CamSettings {
    std::string command;
    std::string folder;
    std::string arguments;
};
CamSettings IgesExport_ReadCamSettings();
// The argument vector the CAM program is started with for the IGES file.
std::vector<std::string> IgesExport_CamArguments(const CamSettings& cam, const std::string& igesPath);
// The IGES file of a hand-off: folder + name when a name is given, else the CAM folder (the
// temporary folder when none is set) joined with "Trevan.igs".
std::string IgesExport_HandOffPath(const CamSettings& cam, const std::string& folder,
                                   const std::string& name);
// Writes every displayable entity of the current document as IGES (the IGES filter's saved
// settings) and, with launch 1 and the file written, starts the CAM program on it with an
// argument vector (never a shell), not waiting for it. True when the file was written.
bool IgesExport_HandOff(const std::string& folder, const std::string& name, int16_t launch);
// Copies the IGES settings of section "IGES" of the settings file (missing keys and a missing
// file give the defaults) into section "IGES" of zdDialogs.ini and the IGES filter's own
// section there; the CAM program's own switch "EnableSprut" goes to SprutCAM.ini.
void IgesExport_CopyPrefs(const std::string& settingsPath);
