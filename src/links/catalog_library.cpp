// The catalog library's loading, its entry points' wrappers and the catalog's start and stop.
#include "links/catalog_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "links/catalog_palette.h"
#include "links/link_texts.h"
#include "menus/menu_bar.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "platform/w32/user.h"

CInterJetLibrary* CatalogLibrary = nullptr;

namespace {

constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kPrefsFile = 0;  // zdPrefs.ini
constexpr const char* kSection = "Catalog";
constexpr int32_t kProtocolBuffer = 1024;
constexpr int32_t kUnitListBuffer = 32768;
constexpr int32_t kPartProtocolBuffer = 16384;
constexpr int32_t kPathBuffer = 260;
constexpr int32_t kFileType2d = 2;
constexpr int32_t kFileMenuId = 129;

std::string gLastError;

std::string PrefsString(const char* key, const std::string& fallback) {
    std::string path;
    std::error_code ec;
    if (!FILE_GetIniFilePath(path, kSettingsFolder, kPrefsFile) || path.empty() ||
        !std::filesystem::is_regular_file(path, ec))
        return fallback;
    IniFile file(path, false);
    return file.GetString(kSection, key, fallback);
}

void NotLoaded() { LOGGER_Assert("mhInst != NULL", "links/catalog_library", __LINE__); }

// The buffer's text up to its first NUL.
void TakeText(std::string& out, const std::vector<char>& buffer) {
    out.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// Owned by the user or root, not writable by group or others.
bool Trusted(const struct stat& st) {
    return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string Catalog_FindCommonFilesDir() {
    std::string folder = PrefsString("Folder", std::string());
    if (folder.empty())
        folder = FILE_GetSharedRoot() + "/CAdis";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string Catalog_LibraryPath(bool small) {
    return Catalog_FindCommonFilesDir() + (small ? "/libInterJetS.so" : "/libInterJet.so");
}

std::string Catalog_HostCode() { return PrefsString("HostCode", std::string()); }

bool Catalog_LibraryUsable(const std::string& path, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    const std::filesystem::path file(path);
    if (!file.is_absolute())
        return fail("the catalog folder is not an absolute path: " + path);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return fail("no catalog library: " + path);
    if (!S_ISREG(st.st_mode))
        return fail("the catalog library is not a regular file: " + path);
    if (!Trusted(st))
        return fail("the catalog library is writable by others or owned by another user: " + path);
    const std::string folder = file.parent_path().string();
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return fail("no catalog folder: " + folder);
    if (!Trusted(dir))
        return fail("the catalog folder is writable by others or owned by another user: " + folder);
    return true;
}

CInterJetLibrary::CInterJetLibrary() = default;

CInterJetLibrary::~CInterJetLibrary() { Unload(); }

bool CInterJetLibrary::Load(bool small) {
    if (mhInst)
        return true;
    error_.clear();
    const std::string path = Catalog_LibraryPath(small);
    if (!Catalog_LibraryUsable(path, &error_))
        return false;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        error_ = std::string("the catalog library does not load: ") + (e ? e : path);
        return false;
    }
    bool complete = true;
    auto bind = [&](auto& slot, const char* name, bool required) {
        if (!complete)
            return;
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
        if (!slot && required) {
            complete = false;
            error_ = std::string("the catalog library lacks its entry point ") + name;
        }
    };
    bind(showToolbar_, "ShowToolbar", true);
    bind(makePicture_, "MakePicture", true);
    bind(initSolution_, "InitSolution", true);
    bind(solveOneLink_, "SolveOneLink", true);
    bind(endSolution_, "EndSolution", true);
    bind(editOneLink_, "EditOneLink", true);
    bind(editLinks_, "EditLinks", true);
    bind(synchronize_, "Synchronize", true);
    bind(callUTFunction_, "CallUTFunction", true);
    bind(showDialogUT_, "ShowDialogUT", true);
    bind(createUserProtocol_, "CreateUserProtocol", true);
    bind(createAssemblyProtocol_, "CreateAssemblyProtocol", true);
    bind(showOptionsDialog_, "ShowOptionsDialog", true);
    bind(setOptions_, "SetOptions", true);
    bind(correctProtocol_, "CorrectProtocol", true);
    bind(showAboutDlg_, "ShowAboutDlg", true);
    bind(dataWizard_, "DataWizard", true);
    bind(createUniqueCopy_, "CreateUniqueCopy", true);
    bind(set2dFileType_, "Set2dFileType", true);
    bind(getUnitList_, "GetUnitList", true);
    bind(set2dAxisOverlap_, "Set2dAxisOverlap", true);
    bind(showFormat_, "ShowFormat", true);
    bind(create2dPart_, "Create2dPart", false);
    bind(deleteBomInfo_, "DeleteBomInfo", false);
    bind(readConfiguration_, "ReadConfiguration", false);
    bind(addUTDXFPart_, "AddUTDXFPart", true);
    bind(addUTPart_, "AddUTPart", true);
    bind(callFem_, "CallFem", true);
    bind(setCadIniFile_, "SetCadIniFile", true);
    bind(isPartMetrics_, "IsPartMetrics", true);
    bind(createPartProtocol_, "CreatePartProtocol", false);
    bind(callOptim_, "CallOptim", false);
    mhInst = handle;
    if (!complete) {
        const std::string why = error_;
        Unload();
        error_ = why;
        return false;
    }
    return true;
}

void CInterJetLibrary::Unload() {
    if (mhInst)
        dlclose(mhInst);
    mhInst = nullptr;
    showToolbar_ = nullptr;
    makePicture_ = nullptr;
    initSolution_ = nullptr;
    solveOneLink_ = nullptr;
    endSolution_ = nullptr;
    editOneLink_ = nullptr;
    editLinks_ = nullptr;
    callUTFunction_ = nullptr;
    synchronize_ = nullptr;
    showDialogUT_ = nullptr;
    createUserProtocol_ = nullptr;
    createAssemblyProtocol_ = nullptr;
    showOptionsDialog_ = nullptr;
    setOptions_ = nullptr;
    correctProtocol_ = nullptr;
    showAboutDlg_ = nullptr;
    dataWizard_ = nullptr;
    createUniqueCopy_ = nullptr;
    set2dFileType_ = nullptr;
    getUnitList_ = nullptr;
    set2dAxisOverlap_ = nullptr;
    showFormat_ = nullptr;
    create2dPart_ = nullptr;
    deleteBomInfo_ = nullptr;
    readConfiguration_ = nullptr;
    addUTDXFPart_ = nullptr;
    addUTPart_ = nullptr;
    callFem_ = nullptr;
    setCadIniFile_ = nullptr;
    createPartProtocol_ = nullptr;
    isPartMetrics_ = nullptr;
    callOptim_ = nullptr;
}

bool CInterJetLibrary::Loaded() const {
    if (mhInst)
        return true;
    NotLoaded();
    return false;
}

#define ZD_CATALOG_CALL(fn, ...) (Loaded() ? fn(__VA_ARGS__) : 0)
#define ZD_CATALOG_OPTIONAL(fn, ...) (Loaded() && fn ? fn(__VA_ARGS__) : 0)

int32_t CInterJetLibrary::ShowToolbar(int32_t a) { return ZD_CATALOG_CALL(showToolbar_, a); }
int32_t CInterJetLibrary::MakePicture(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(makePicture_, a, b);
}
int32_t CInterJetLibrary::InitSolution(int32_t a) { return ZD_CATALOG_CALL(initSolution_, a); }
int32_t CInterJetLibrary::SolveOneLink(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(solveOneLink_, a, b);
}
int32_t CInterJetLibrary::EndSolution() { return ZD_CATALOG_CALL(endSolution_); }
int32_t CInterJetLibrary::EditOneLink(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(editOneLink_, a, b);
}
int32_t CInterJetLibrary::EditLinks(int32_t a) { return ZD_CATALOG_CALL(editLinks_, a); }
int32_t CInterJetLibrary::CallUTFunction(int32_t code) {
    return ZD_CATALOG_CALL(callUTFunction_, code);
}
int32_t CInterJetLibrary::Synchronize(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(synchronize_, a, b);
}
int32_t CInterJetLibrary::ShowDialogUT(int32_t a) { return ZD_CATALOG_CALL(showDialogUT_, a); }

namespace {
int32_t TwoTexts(CatalogProtocolFn fn, std::string& first, std::string& second, int32_t a) {
    std::vector<char> b1(kProtocolBuffer, '\0'), b2(kProtocolBuffer, '\0');
    const int32_t r = fn(b1.data(), b2.data(), a);
    TakeText(first, b1);
    TakeText(second, b2);
    return r;
}
}  // namespace

int32_t CInterJetLibrary::CreateUserProtocol(std::string& first, std::string& second, int32_t a) {
    return Loaded() ? TwoTexts(createUserProtocol_, first, second, a) : 0;
}
int32_t CInterJetLibrary::CreateAssemblyProtocol(std::string& first, std::string& second,
                                                 int32_t a) {
    return Loaded() ? TwoTexts(createAssemblyProtocol_, first, second, a) : 0;
}
int32_t CInterJetLibrary::ShowOptionsDialog() { return ZD_CATALOG_CALL(showOptionsDialog_); }
int32_t CInterJetLibrary::SetOptions(int32_t a, int32_t b, const char* text, int32_t c,
                                     int32_t d) {
    return ZD_CATALOG_CALL(setOptions_, a, b, text ? text : "", c, d);
}
int32_t CInterJetLibrary::CorrectProtocol(int32_t a) { return ZD_CATALOG_CALL(correctProtocol_, a); }
int32_t CInterJetLibrary::ShowAboutDlg(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(showAboutDlg_, a, b);
}
int32_t CInterJetLibrary::DataWizard() { return ZD_CATALOG_CALL(dataWizard_); }
int32_t CInterJetLibrary::CreateUniqueCopy() { return ZD_CATALOG_CALL(createUniqueCopy_); }
int32_t CInterJetLibrary::Set2dFileType(int32_t type) {
    return ZD_CATALOG_CALL(set2dFileType_, type);
}

int32_t CInterJetLibrary::GetUnitList(int32_t a, std::string& list) {
    if (!Loaded())
        return 0;
    int32_t size = kUnitListBuffer;
    std::vector<char> buffer(kUnitListBuffer, '\0');
    int32_t r = getUnitList_(a, buffer.data(), &size);
    if (r == 0 && size > 0) {
        if (size > kCatalogMaxBuffer)
            return 0;
        buffer.assign(static_cast<size_t>(size), '\0');
        r = getUnitList_(a, buffer.data(), &size);
    }
    TakeText(list, buffer);
    return r;
}

int32_t CInterJetLibrary::Set2dAxisOverlap(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(set2dAxisOverlap_, a, b);
}
int32_t CInterJetLibrary::ShowFormat(int32_t a, int32_t b, int32_t c) {
    return ZD_CATALOG_CALL(showFormat_, a, b, c);
}

int32_t CInterJetLibrary::Create2dPart(int32_t a, const char* szProtocol, int32_t b,
                                       std::string& first, std::string& second,
                                       std::string& third, int32_t c, int32_t d, int32_t e,
                                       int32_t f, int32_t g, int32_t h) {
    if (!Loaded())
        return 0;
    if (!szProtocol || !*szProtocol)
        LOGGER_Assert("szProtocol != NULL && _tcslen(szProtocol) > 0", "links/catalog_library",
                      __LINE__);
    if (!szProtocol || !create2dPart_)
        return 0;
    const size_t length = strlen(szProtocol);
    if (length * 2 + 1 > static_cast<size_t>(kCatalogMaxBuffer))
        return 0;
    std::vector<char> b1(kProtocolBuffer, '\0'), b2(std::max<size_t>(length * 2, 1), '\0'),
        b3(kPathBuffer, '\0');
    const int32_t r = create2dPart_(a, szProtocol, b, b1.data(), b2.data(), b3.data(), c, d, e, f,
                                    g, h);
    TakeText(first, b1);
    TakeText(second, b2);
    TakeText(third, b3);
    return r;
}

int32_t CInterJetLibrary::DeleteBomInfo(int32_t a, int32_t b) {
    return ZD_CATALOG_OPTIONAL(deleteBomInfo_, a, b);
}
int32_t CInterJetLibrary::ReadConfiguration() { return ZD_CATALOG_OPTIONAL(readConfiguration_); }
int32_t CInterJetLibrary::AddUTDXFPart() { return ZD_CATALOG_CALL(addUTDXFPart_); }
int32_t CInterJetLibrary::AddUTPart() { return ZD_CATALOG_CALL(addUTPart_); }
int32_t CInterJetLibrary::CallFem() { return ZD_CATALOG_CALL(callFem_); }
int32_t CInterJetLibrary::SetCadIniFile(int32_t a) { return ZD_CATALOG_CALL(setCadIniFile_, a); }

int32_t CInterJetLibrary::CreatePartProtocol(int32_t a, int32_t b, int32_t c, int32_t d,
                                             std::string& first, std::string& second) {
    if (!Loaded() || !createPartProtocol_)
        return 0;
    std::vector<char> b1(kProtocolBuffer, '\0'), b2(kPartProtocolBuffer, '\0');
    int32_t size = kPartProtocolBuffer;
    int32_t r = createPartProtocol_(a, b, c, d, b1.data(), b2.data(), &size);
    if (r == 0 && size != 0) {
        if (size < 0 || size > kCatalogMaxBuffer)
            return 0;
        b1.assign(kProtocolBuffer, '\0');
        b2.assign(static_cast<size_t>(size), '\0');
        r = createPartProtocol_(a, b, c, d, b1.data(), b2.data(), &size);
    }
    TakeText(first, b1);
    TakeText(second, b2);
    return r;
}

int32_t CInterJetLibrary::IsPartMetrics(int32_t a, int32_t b) {
    return ZD_CATALOG_CALL(isPartMetrics_, a, b);
}
int32_t CInterJetLibrary::CallOptim() { return ZD_CATALOG_OPTIONAL(callOptim_); }

#undef ZD_CATALOG_CALL
#undef ZD_CATALOG_OPTIONAL

int16_t Catalog_Start() {
    gLastError.clear();
    const std::string path = Catalog_LibraryPath(false);
    if (!Catalog_LibraryUsable(path, &gLastError))
        return 0;
    if (!CatalogLibrary)
        CatalogLibrary = new CInterJetLibrary();
    if (!CatalogLibrary->Load(false)) {
        gLastError = CatalogLibrary->LastError();
        Catalog_Stop();
        return 0;
    }
    CatalogLibrary->Set2dFileType(kFileType2d);
    CatalogLibrary->ReadConfiguration();
    const std::string host = Catalog_HostCode();
    CatalogLibrary->SetOptions(0, 0, host.c_str(), 0, 0);
    return 1;
}

void Catalog_Stop() {
    Catalog_HidePalette();
    delete CatalogLibrary;
    CatalogLibrary = nullptr;
}

bool Catalog_IsRunning() { return CatalogLibrary && CatalogLibrary->IsLoaded(); }

const std::string& Catalog_LastError() { return gLastError; }

void Catalog_RunPaletteCommand() {
    if (CatalogLibrary)
        Catalog_PaletteCommand(CatalogLibrary);
}

void Catalog_SetForegroundWindow(w32::HWND window) {
    if (!window)
        return;
    w32::BringWindowToTop(window);
    w32::SetForegroundWindow(window);
}

void Catalog_BringWindowToFront(w32::HWND window) { Catalog_SetForegroundWindow(window); }

bool Catalog_Available() { return Catalog_LibraryUsable(Catalog_LibraryPath(false), nullptr); }

void Catalog_ToggleFromMenu() {
    if (Catalog_IsRunning()) {
        Catalog_Stop();
    } else if (Catalog_Start()) {
        Catalog_CommandMenu();
    } else {
        const std::string text = Menu_Text(kTextCatalogNotStarted) + "\n\n" + gLastError;
        ShowMessageBox(1, text.c_str(), Menu_Text(kTextPartsCatalog).c_str());
    }
    qenMenuBar::CheckItem(kFileMenuId, kFilePartsCatalogItem, Catalog_IsRunning() ? 1 : 0);
}
