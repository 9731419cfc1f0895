// The parts-catalog library: a shared library of an outside maker loaded into the program's
// process from the catalog folder (the setting "Folder" of section "Catalog" in zdPrefs.ini,
// by default the folder CAdis under the shared data root). The program binds its entry points
// by name (catalog_abi.h), starts and stops it, and reaches its functions through the
// catalog palette; the catalog calls back through the program's exported functions.
#pragma once

#include <cstdint>
#include <string>

#include "links/catalog_abi.h"
#include "platform/w32/types.h"


class CInterJetLibrary {
public:
    CInterJetLibrary();
    virtual ~CInterJetLibrary();
    CInterJetLibrary(const CInterJetLibrary&) = delete;
    CInterJetLibrary& operator=(const CInterJetLibrary&) = delete;

    // True when loaded and every required entry point is bound. small picks the second
    // library file. A library refused or lacking a required entry point is unloaded again;
    // the reason is kept (LastError).
    bool Load(bool small);
    void Unload();
    bool IsLoaded() const { return mhInst != nullptr; }
    const std::string& LastError() const { return error_; }

    int32_t ShowToolbar(int32_t a);
    int32_t MakePicture(int32_t a, int32_t b);
    int32_t InitSolution(int32_t a);
    int32_t SolveOneLink(int32_t a, int32_t b);
    int32_t EndSolution();
    int32_t EditOneLink(int32_t a, int32_t b);
    int32_t EditLinks(int32_t a);
    int32_t CallUTFunction(int32_t code);
    int32_t Synchronize(int32_t a, int32_t b);
    int32_t ShowDialogUT(int32_t a);
    int32_t CreateUserProtocol(std::string& first, std::string& second, int32_t a);
    int32_t CreateAssemblyProtocol(std::string& first, std::string& second, int32_t a);
    int32_t ShowOptionsDialog();
    int32_t SetOptions(int32_t a, int32_t b, const char* text, int32_t c, int32_t d);
    int32_t CorrectProtocol(int32_t a);
    int32_t ShowAboutDlg(int32_t a, int32_t b);
    int32_t DataWizard();
    int32_t CreateUniqueCopy();
    int32_t Set2dFileType(int32_t type);
    int32_t GetUnitList(int32_t a, std::string& list);
    int32_t Set2dAxisOverlap(int32_t a, int32_t b);
    int32_t ShowFormat(int32_t a, int32_t b, int32_t c);
    int32_t Create2dPart(int32_t a, const char* szProtocol, int32_t b, std::string& first,
                         std::string& second, std::string& third, int32_t c, int32_t d,
                         int32_t e, int32_t f, int32_t g, int32_t h);
    int32_t DeleteBomInfo(int32_t a, int32_t b);
    int32_t ReadConfiguration();
    int32_t AddUTDXFPart();
    int32_t AddUTPart();
    int32_t CallFem();
    int32_t SetCadIniFile(int32_t a);
    int32_t CreatePartProtocol(int32_t a, int32_t b, int32_t c, int32_t d, std::string& first,
                               std::string& second);
    int32_t IsPartMetrics(int32_t a, int32_t b);
    int32_t CallOptim();

private:
    bool Loaded() const;  // logs the failed condition when not loaded
    void* mhInst = nullptr;
    CatalogOneValueFn showToolbar_ = nullptr;
    CatalogTwoValuesFn makePicture_ = nullptr;
    CatalogOneValueFn initSolution_ = nullptr;
    CatalogTwoValuesFn solveOneLink_ = nullptr;
    CatalogNoValueFn endSolution_ = nullptr;
    CatalogTwoValuesFn editOneLink_ = nullptr;
    CatalogOneValueFn editLinks_ = nullptr;
    CatalogOneValueFn callUTFunction_ = nullptr;
    CatalogTwoValuesFn synchronize_ = nullptr;
    CatalogOneValueFn showDialogUT_ = nullptr;
    CatalogProtocolFn createUserProtocol_ = nullptr;
    CatalogProtocolFn createAssemblyProtocol_ = nullptr;
    CatalogNoValueFn showOptionsDialog_ = nullptr;
    CatalogSetOptionsFn setOptions_ = nullptr;
    CatalogOneValueFn correctProtocol_ = nullptr;
    CatalogTwoValuesFn showAboutDlg_ = nullptr;
    CatalogNoValueFn dataWizard_ = nullptr;
    CatalogNoValueFn createUniqueCopy_ = nullptr;
    CatalogOneValueFn set2dFileType_ = nullptr;
    CatalogUnitListFn getUnitList_ = nullptr;
    CatalogTwoValuesFn set2dAxisOverlap_ = nullptr;
    CatalogThreeValuesFn showFormat_ = nullptr;
    CatalogCreate2dPartFn create2dPart_ = nullptr;
    CatalogTwoValuesFn deleteBomInfo_ = nullptr;
    CatalogNoValueFn readConfiguration_ = nullptr;
    CatalogNoValueFn addUTDXFPart_ = nullptr;
    CatalogNoValueFn addUTPart_ = nullptr;
    CatalogNoValueFn callFem_ = nullptr;
    CatalogOneValueFn setCadIniFile_ = nullptr;
    CatalogPartProtocolFn createPartProtocol_ = nullptr;
    CatalogTwoValuesFn isPartMetrics_ = nullptr;
    CatalogNoValueFn callOptim_ = nullptr;
    std::string error_;
};

// The largest buffer a catalog may ask for on a second call (GetUnitList, CreatePartProtocol).
inline constexpr int32_t kCatalogMaxBuffer = 16 * 1024 * 1024;

// The running catalog; null while stopped.
extern CInterJetLibrary* CatalogLibrary;

// The catalog folder (the setting, else the default under the shared data root) and the
// path of the library file in it ("libInterJet.so", or "libInterJetS.so" for small).
std::string Catalog_FindCommonFilesDir();
std::string Catalog_LibraryPath(bool small);
// The host code passed to "SetOptions" (the setting "HostCode"; empty by default).
std::string Catalog_HostCode();
// Whether the library file is there and may be loaded (a regular file in an absolute folder,
// neither writable by group or others, both owned by the user or root); the reason otherwise.
bool Catalog_LibraryUsable(const std::string& path, std::string* why);

// The File menu's item "Parts Catalog" (menu 129), shown while a loadable catalog library is
// in the folder and checked while it runs.
inline constexpr int16_t kFilePartsCatalogItem = 13;
// Whether a catalog library that may be loaded is in the catalog folder.
bool Catalog_Available();
// The item's command: starts the catalog and shows its palette, or stops it and hides the
// palette; a catalog that does not start is reported with its reason.
void Catalog_ToggleFromMenu();

// 1 when the catalog runs (started now or before), 0 otherwise; the reason of a failure is
// Catalog_LastError().
int16_t Catalog_Start();
void Catalog_Stop();
bool Catalog_IsRunning();
const std::string& Catalog_LastError();
// Runs the chosen item of the catalog palette while the catalog runs; nothing otherwise.
void Catalog_RunPaletteCommand();
// Raise and activate a window through the host; a null window or record is ignored.
void Catalog_SetForegroundWindow(w32::HWND window);
void Catalog_BringWindowToFront(w32::HWND window);
