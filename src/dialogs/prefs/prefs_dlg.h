// The Preferences dialog: a list of the preference groups' pages beside the chosen page, with
// buttons that save, apply, revert or reset every page; the page base that ties a page to its
// group, the Units page, and the page maker the program installs into the store.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/ctl_pages.h"
#include "toolkit/qen_dialog.h"

class PrefsPageMaker;
class PrefsStore;
class qenPrefsGroup;
class qenUnitPrefsGroup;
class qenListPgMgrControl;
class qenDropDownControl;
class qenCheckBtnControl;

class qenPrefsDlgC : public qenDialog {
public:
    static constexpr int32_t kPageList = 102;
    static constexpr int32_t kRevertPage = 104;
    static constexpr int32_t kRevertAll = 105;
    static constexpr int32_t kFactory = 106;
    static constexpr const char* kIniSection = "Preferences";
    static constexpr const char* kLastGroupKey = "LastPrefsGroup";

    qenPrefsDlgC(PrefsStore* store, uint32_t flags, int16_t ownerFlag);
    ~qenPrefsDlgC() override;

    // Keys of the page controls in the dialog's layout: "<page title> c<n>".
    const char* NextControlKey(uint32_t* counter, char* buffer, int16_t length) override;
    void HandleItem(int32_t id, qenEvent* event) override;

    qenListPgMgrControl* Pages() const { return pages_; }
    // Makes the pages (once) and selects the stored one; what showing the dialog does.
    void ShowPages();

private:
    void SaveAll();
    void WriteLastGroup();

    PrefsStore* store_;
    qenListPgMgrControl* pages_ = nullptr;
    bool pagesMade_ = false;
    std::string keyText_;
};

// Runs the dialog on the store modally, raises the break flag (the running tool ends) and
// answers 1 after OK, 0 after Cancel (0 at once without a store).
int16_t qenPrefsDlgC_Run();

// The flags the pages give their controls: a tab stop, the start of a tab group.
constexpr uint32_t kPrefsTabStop = 0x10000000u;
constexpr uint32_t kPrefsGroupStart = 0x20000000u;
// A language text of the pages (empty when the language file has none).
std::string PrefsDlg_Text(uint32_t id);

// A page of the dialog for one group: its id is vendor × 65536 + group id, its title the
// group's display name.
class qenPrefsCtlPage : public qenCtlPage {
public:
    qenPrefsCtlPage(qenDialog* dialog, qenPrefsGroup* group, int32_t flags);
    // The page reads its controls into the group and saves the group.
    void Save() override { SaveSettings(); }
    virtual void SaveSettings();
    qenPrefsGroup* Group() const { return group_; }

private:
    qenPrefsGroup* group_;
};

// The Units page: the unit list (200), the decimals field (201), the decimal-angles box (202).
class qenUnitPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kUnitList = 200;
    static constexpr int32_t kDecimals = 201;
    static constexpr int32_t kDecimalAngles = 202;

    qenUnitPrefsPage(qenDialog* dialog, qenUnitPrefsGroup* group);
    void SaveSettings() override;
    void Revert() override;
    void SetDefaults();

private:
    void ShowValues();

    qenUnitPrefsGroup* units_;
    qenDropDownControl* list_ = nullptr;
    qenCheckBtnControl* angles_ = nullptr;
    int16_t unitType_ = 1;
    int16_t decimals_ = 3;
    int16_t decimalAngles_ = 0;
};

// What the program installs into the store (PREFS_InstallPageMaker): the pages built so far.
PrefsPageMaker& PrefsDlg_PageMaker();
