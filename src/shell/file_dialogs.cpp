// File dialogs: filters per file kind, remembered folders and the answer.
#include "shell/file_dialogs.h"

#include <filesystem>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/win_folders.h"
#include "document/file_question.h"
#include "platform/plat/services.h"
#include "platform/plat/system_dialogs.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"

namespace {

constexpr int16_t kFilePathsFile = 25;
constexpr int16_t kSettingsFolder = 2;

// A filter is a run of "label|patterns|" pairs. Every pair closes with a bar, so further pairs can
// be appended without a separator.
struct KindFilter {
    int16_t kind;
    const char* filter;
    bool imageTail;
};

constexpr const char* kImageTail =
    "All Supported Files|*.bmp;*.cut;*.g3;*.gif;*.hdr;*.ico;*.iff;*.jng;*.jpg;*.jpeg;*.koa;"
    "*.mng;*.pbm;*.pcd;*.pcx;*.pgm;*.png;*.ppm;*.psd;*.ras;*.sgi;*.tga;*.tif;*.wbmp;*.xbm;*.xpm;"
    "*.lwi|";
constexpr const char* kModelingFiles =
    "Korvane 3D Modeling Files (*.tv,*.px,*.zd,*.rv,*.ds)|*.tv;*.px;*.zd;*.rv;*.ds|";

constexpr KindFilter kKinds[] = {
#include "shell/file_kinds.inc"
};

// Set while a save question is up. The dialog's aftermath dispatches messages, so a command
// handled there could ask again; the second request then gets 0, as if cancelled.
bool gSaveRunning = false;

// The platform's dialog, shown in-process.
class InProcessAsker : public FilePathAsker {
public:
    plat::FileDialogResult AskPath(w32::HWND owner, const plat::FileDialogRequest& request) override {
        return plat::Dialogs().FileDialog(owner, request);
    }
};
InProcessAsker gInProcessAsker;
// Not owned; null means gInProcessAsker answers.
FilePathAsker* gPathAsker = nullptr;

// The kinds whose save needs one concrete format (no all-files entry).
bool SaveWithoutAllFiles(int16_t kind) {
    return (kind >= 19 && kind <= 23) || (kind >= 67 && kind <= 72) || kind == 75 || kind == 76 ||
           (kind >= 81 && kind <= 84);
}

// The kinds that share one remembered folder.
bool PictureKind(int16_t kind) {
    return kind == 12 || (kind >= 19 && kind <= 23) || kind == 28 || kind == 29;
}

// The kind's extension doubles as its section name in the settings, so kinds with the same
// extension share their entries. An empty result means that nothing is remembered for the kind.
std::string KindSection(int16_t kind) {
    char buffer[32] = {};
    if (!FILE_GetKindExtension(kind, buffer, sizeof buffer) || !buffer[0])
        return std::string();
    return buffer;
}

std::string FilePathsIni() {
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kFilePathsFile);
    return path;
}

// Where a dialog of a kind starts before anything was chosen with it: the user's documents
// folder, never the program's own.
std::string FirstUseFolder() {
    std::string folder = plat::DocumentsFolder();
    // An empty folder stays empty; adding the slash to it would turn "no folder" into the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Runs the question; 1 with the chosen file in *spec, 0 otherwise.
int16_t RunFileDialog(bool read, FileSpec* spec, const std::string& filter, int16_t kind,
                      const std::string& extension) {
    plat::FileDialogRequest request;
    request.save = !read;
    request.title = Menu_Text(read ? 3478 : 3479);
    request.filters = filter;
    std::string folder;
    // The index counts from 1, and the folder is always filled, with the first-use folder if need
    // be.
    const int16_t index = FDLG_LoadRememberedFolder(read, kind, &folder);
    // Saving a document that has a file of its own starts beside that file.
    if (!read && spec && spec->folder[0] != '\0')
        folder = spec->folder;
    request.folder = folder;
    // The request counts filters from 0: a stored 3 becomes 2, while 1, 0 and negative values
    // become 0.
    request.filterIndex = index > 0 ? index - 1 : 0;
    if (!read && spec) {
        std::string name = spec->name;
        // The name is offered without its extension: "plate.zd" becomes "plate", and the default
        // extension travels separately in the request.
        const size_t dot = name.find('.');
        if (dot != std::string::npos)
            name.resize(dot);
        request.fileName = name;
    }
    request.defaultExtension = extension;
    request.confirmOverwrite = true;
    FilePathAsker& asker = gPathAsker ? *gPathAsker : gInProcessAsker;
    const plat::FileDialogResult answer = asker.AskPath(Win_FrameWindow(), request);
    // A cancelled question leaves *spec as it came in; it is written only after the checks below
    // have passed.
    if (!answer.ok || answer.path.empty()) {
        FDLG_DrainEvents();
        return 0;
    }
    std::string chosenFolder, name;
    FDLG_SplitPath(answer.path, &chosenFolder, &name);
    FileSpec chosen;
    if (!chosen.SetFolderAndName(chosenFolder.c_str(), name.c_str())) {
        RunMessageBox(answer.path.c_str(), Menu_Text(812).c_str(), 1);
        FDLG_DrainEvents();
        return 0;
    }
    chosen.volumeId = 1;
    chosen.directoryId = 1;
    // Only reading demands an existing file; for a save, a new name is the normal case.
    if (read && !chosen.Exists()) {
        ShowMessageBox(1, Menu_Text(812).c_str(), Menu_Text(813).c_str());
        return 0;
    }
    // displayName is not touched here; FDLG_GetSaveFileName sets it once this returns.
    if (spec) {
        std::memcpy(spec->name, chosen.name, sizeof spec->name);
        std::memcpy(spec->folder, chosen.folder, sizeof spec->folder);
        spec->volumeId = 1;
        spec->directoryId = 1;
    }
    // Loading looks only in the section of its own kind, so sharing works by writing the folder
    // under all eight picture kinds. This list must match PictureKind.
    if (PictureKind(kind)) {
        for (int16_t k : {12, 19, 20, 21, 22, 23, 28, 29})
            FDLG_SaveRememberedFolder(read, k, chosenFolder, index);
    } else {
        FDLG_SaveRememberedFolder(read, kind, chosenFolder, index);
    }
    FDLG_DrainEvents();
    return 1;
}

// Asks as kind 1. A current path supplies the folder and name to start with; without one, only a
// default name is filled in. *chosen is written on success alone.
bool AskDocumentName(const std::string& current, std::string* chosen) {
    FileSpec spec;
    if (!current.empty())
        spec.SetFullPath(current.c_str());
    else
        std::snprintf(spec.name, sizeof spec.name, "%s", Menu_Text(605).c_str());
    if (!FDLG_GetSaveFileName(1, &spec))
        return false;
    char path[kFileSpecTextSize * 2];
    if (!spec.GetFullPath(path, sizeof path))
        return false;
    *chosen = path;
    return true;
}

}  // namespace

// Builds the filter text and derives the default extension from it. "tv" remains when no table row
// matches the kind or its filter holds no pattern.
std::string FDLG_GetKindFilter(int16_t kind, bool read, std::string* defaultExtension) {
    std::string filter;
    std::string extension = "tv";
    if (kind == 1) {
        filter = "Zandor Files (*.zd)|*.zd|";
        if (read)
            filter += std::string(kModelingFiles) + "Oskith (*.dr6)|*.dr6|DXF Files (*.dxf)|*.dxf|";
        extension = "zd";
    } else if (kind == 59) {
        filter = "Dorrin Solids (*.ds)|*.ds|";
        if (read)
            filter += kModelingFiles;
        extension = "ds";
    } else {
        for (const KindFilter& k : kKinds) {
            if (k.kind != kind)
                continue;
            filter = k.filter;
            if (k.imageTail)
                filter += kImageTail;
            // The extension of the first pattern.
            const size_t bar = filter.find('|');
            // The search starts at the first bar because the label may hold a pattern too. In
            // "Bitmap (*.bmp)|*.bmp;*.dib|" the label would give "bmp)", while the part after the
            // bar gives "bmp". A first pattern of "*.*" gives an empty extension.
            const size_t dot = filter.find("*.", bar);
            if (dot != std::string::npos) {
                const size_t stop = filter.find_first_of(";|*", dot + 2);
                extension = filter.substr(dot + 2, stop - (dot + 2));
            }
            break;
        }
        if (kind == 74)
            extension = "lwi";
    }
    if (defaultExtension)
        *defaultExtension = extension;
    // The all-files entry goes last, so the positions of the entries before it stay the same with
    // or without it.
    const bool allFiles = read ? kind != 66 : !SaveWithoutAllFiles(kind);
    if (allFiles)
        filter += Menu_Text(3480) + " (*.*)|*.*|";
    return filter;
}

// Answers the filter index, counted from 1, and puts the folder in *folder. Whenever the first-use
// folder has to stand in, the index is 1 as well.
int16_t FDLG_LoadRememberedFolder(bool read, int16_t kind, std::string* folder) {
    const std::string section = KindSection(kind);
    const std::string path = FilePathsIni();
    if (section.empty() || path.empty()) {
        if (folder)
            *folder = FirstUseFolder();
        return 1;
    }
    IniFile ini(path);
    bool missing = true;
    const std::string value = ini.GetString(section.c_str(), read ? "ReadPath" : "WritePath", "",
                                            &missing);
    std::error_code ec;
    // A remembered folder may have been deleted or its drive removed since. The error_code form
    // reports that as false instead of throwing.
    if (missing || value.empty() || !std::filesystem::is_directory(value, ec)) {
        if (folder)
            *folder = FirstUseFolder();
        return 1;
    }
    if (folder)
        *folder = value;
    return ini.GetINT16(section.c_str(), read ? "ReadFilterNdx" : "WriteFilterNdx", 1);
}

void FDLG_SaveRememberedFolder(bool read, int16_t kind, const std::string& folder, int16_t index) {
    const std::string section = KindSection(kind);
    const std::string path = FilePathsIni();
    if (section.empty() || path.empty())
        return;
    IniFile ini(path);
    ini.SetString(section.c_str(), read ? "ReadPath" : "WritePath", folder);
    ini.SetINT16(section.c_str(), read ? "ReadFilterNdx" : "WriteFilterNdx", index);
}

// The messages are dispatched, not discarded, so window procedures run inside this call and
// callers must expect their effects.
void FDLG_DrainEvents() {
    if (!gAppContext)
        return;
    Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, kEventPeek);
    gAppContext->queueIdle = 0;
    // Peeks until the queue is reported idle. The bound ends the loop even if messages keep
    // arriving.
    for (int guard = 0; guard < 10000 && !gAppContext->queueIdle; ++guard)
        Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, kEventPeek);
    gAppContext->queueIdle = 0;
}

std::string WINF_BrowseForFolder(w32::HWND owner, const std::string& title) {
    // The last folder chosen, for this run of the program.
    static std::string last;
    std::string chosen;
    const bool ok = plat::Dialogs().BrowseFolder(owner ? owner : Win_FrameWindow(), title, last,
                                                 chosen);
    FDLG_DrainEvents();
    if (!ok || chosen.empty())
        return std::string();
    // Trailing slashes go, but a lone "/" stays: "/work/parts//" becomes "/work/parts".
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    last = chosen;
    return chosen;
}

// The folder keeps its closing separator: "/work/parts/plate.zd" gives "/work/parts/" and
// "plate.zd". Without a separator the folder is empty and the whole path is the name.
void FDLG_SplitPath(const std::string& path, std::string* folder, std::string* name) {
    const size_t cut = path.find_last_of("/\\");
    if (folder)
        *folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    if (name)
        *name = cut == std::string::npos ? path : path.substr(cut + 1);
}

// The spec is cleared before the question, so after a cancel it is empty and does not hold the
// earlier file.
int16_t FDLG_GetOpenFileName(FileSpec* spec, int16_t kind) {
    if (spec)
        spec->Clear();
    std::string extension;
    const std::string filter = FDLG_GetKindFilter(kind, true, &extension);
    return RunFileDialog(true, spec, filter, kind, extension);
}

int16_t FDLG_GetSaveFileName(int16_t kind, FileSpec* spec) {
    if (gSaveRunning)
        return 0;
    gSaveRunning = true;
    std::string extension;
    const std::string filter = FDLG_GetKindFilter(kind, false, &extension);
    const int16_t result = RunFileDialog(false, spec, filter, kind, extension);
    if (spec) {
        // Kind 67 gets an upper-case copy of the name for display, "plate.x" as "PLATE.X"; the
        // name itself keeps its case. In other cases, a cancel included, displayName is emptied so
        // no earlier text survives.
        if (kind == 67 && result) {
            std::string upper = spec->name;
            // The cast to unsigned char matters: toupper is undefined for the negative values a
            // plain char can hold.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            std::snprintf(spec->displayName, sizeof spec->displayName, "%s", upper.c_str());
        } else {
            spec->displayName[0] = '\0';
        }
    }
    gSaveRunning = false;
    return result;
}

// Clearing the spec first means the dialog starts in the remembered folder with no name proposed.
int16_t FDLG_GetSaveFileNameAny(FileSpec* spec) {
    if (spec) {
        spec->Clear();
        spec->displayName[0] = '\0';
    }
    return FDLG_GetSaveFileName(-1, spec);
}

// The caller keeps ownership and must keep the asker alive while installed. Passing the returned
// pointer back later restores the earlier state, null included.
FilePathAsker* FDLG_InstallPathAsker(FilePathAsker* asker) {
    FilePathAsker* before = gPathAsker;
    gPathAsker = asker;
    return before;
}

void FDLG_InstallDocumentQuestion() { Doc_InstallSaveNameQuestion(AskDocumentName); }
