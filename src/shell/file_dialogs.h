// The program's open and save file questions: the filter list of each file kind, the folder
// and filter entry remembered per kind in FilePaths.ini, and the answer in a FileSpec. The
// path comes from the installed asker: the path request through the file-dialog companion in
// the program, the platform's dialog shown in-process until one is installed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plat/system_dialogs.h"

class FileSpec;

// Where the open and save questions get their path.
class FilePathAsker {
public:
    virtual ~FilePathAsker() = default;
    virtual plat::FileDialogResult AskPath(w32::HWND owner,
                                           const plat::FileDialogRequest& request) = 0;
};
// Installs an asker (null: the in-process dialog); answers the one installed before.
FilePathAsker* FDLG_InstallPathAsker(FilePathAsker* asker);

// 1 when a file was chosen (*spec holds it), 0 otherwise. Opening a file that does
// not exist says so (texts 812/813) and answers 0.
int16_t FDLG_GetOpenFileName(FileSpec* spec, int16_t kind);
// The name in *spec proposes the name (cut at its first '.'). Answers 0 at once while
// another save question is open.
int16_t FDLG_GetSaveFileName(int16_t kind, FileSpec* spec);
// The save question with kind -1 and an empty FileSpec.
int16_t FDLG_GetSaveFileNameAny(FileSpec* spec);
// The filter text of a kind for reading or saving ("title|patterns|" pairs, the all-files
// entry included where it belongs) and its default extension.
std::string FDLG_GetKindFilter(int16_t kind, bool read, std::string* defaultExtension);
// The remembered folder of a kind and its filter index; the user's documents folder while none
// is remembered (or the remembered one is gone).
int16_t FDLG_LoadRememberedFolder(bool read, int16_t kind, std::string* folder);
void FDLG_SaveRememberedFolder(bool read, int16_t kind, const std::string& folder, int16_t index);
// The platform's folder chooser over the owner (null: the frame): the chosen folder without a
// closing '/', "" when it was cancelled. It opens where the last choice was made.
std::string WINF_BrowseForFolder(w32::HWND owner, const std::string& title);
// Dispatches the input the dialog left in the queue.
void FDLG_DrainEvents();
// Splits a chosen path into its folder (with the last separator) and its name.
void FDLG_SplitPath(const std::string& path, std::string* folder, std::string* name);
// The save question of native documents for the document layer (kind 1).
void FDLG_InstallDocumentQuestion();
