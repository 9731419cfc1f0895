// The Short Cut Manager dialog: the key sets of Shortcuts.ini (switch, new, delete), the
// commands by category with their keys, assigning, removing and clearing keys, reverting the
// changes and printing the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/qen_dialog.h"

class qenDropDownControl;

class qenShortCutMgrDlgC : public qenDialog {
public:
    enum : int32_t {
        kSetGroup = 101, kSetList = 102, kNewSet = 103, kDeleteSet = 104, kCategoryGroup = 105,
        kCategoryList = 106, kCommandGroup = 107, kCommandList = 108, kKeyField = 109,
        kDescriptionGroup = 110, kDescription = 111, kAssign = 112, kRemove = 113, kPrint = 114,
        kPrintKeyedOnly = 115, kRevert = 116, kClearAll = 117
    };
    // A command line of the list: the command, then " --> " and its key when it has one.
    static constexpr const char* kKeySeparator = " --> ";

    qenShortCutMgrDlgC(uint32_t style, uint32_t flags);
    ~qenShortCutMgrDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // Whether every control the dialog needs was made (else it ended itself with 0).
    bool IsComplete() const { return complete_; }
    // The index of the key set loaded last (-1 before the dialog opens).
    int32_t CurrentSetIndex() const { return currentSet_; }
    // Whether the keys differ from those kept when the current edit began.
    int16_t IsModified() const { return modified_; }
    // The selected category and command; false unless both are selected.
    bool SelectedCommand(std::string* category, std::string* command);

private:
    void OnOpen();
    void InitLists();
    void FillCategoryList();
    void FillCommandList(bool keep);
    void ShowCommandKey();
    void OnKeyEdited();
    // A key pressed in the key field: a printable character or F1 to F15 replaces the field's
    // text with the key's name, so the key is pressed rather than its name typed. False for
    // any other key (erasing, moving), which the field handles as an edit.
    bool TakePressedKey(uint8_t key);
    void AssignKey();
    void RemoveKey();
    // Tells the user that Shortcuts.ini could not be written.
    void TellNotSaved();
    void SelectKeySet();
    void NewKeySet();
    void DeleteKeySet();
    void Revert();
    void ClearAll();
    void Print();
    void UpdateSetButtons();
    // Ends the edit, loads the set (none: the table's set) and begins a new edit.
    void LoadSet(const char* name);
    // The key of the command, 0 when it has none; false when the table does not know it.
    static bool KeyOf(const std::string& category, const std::string& command, uint8_t* key,
                      std::string* description = nullptr);

    int32_t currentSet_ = -1;
    int16_t modified_ = 0;
    bool complete_ = false;
};

// Fills the list with the key sets of Shortcuts.ini (none there: "Shortcuts", which becomes
// the table's set) and selects the given name, else the table's set; when neither is listed the
// first entry is selected and becomes the table's set. The selected index.
int32_t ShortCutMgr_FillKeySetList(qenDropDownControl* list, const char* name);
// Whether a key set of that name exists in the file, letters compared without case; its
// stored spelling in *existing.
bool ShortCutMgr_KeySetExists(const char* name, std::string* existing = nullptr);
// Whether a typed name can become a key set: not empty, no "[", "]", "=", ";" or control
// character, no blank at either end (the name becomes a section of the settings file).
bool ShortCutMgr_IsUsableSetName(const std::string& name);

// Runs the dialog modally: 1 after OK, 0 after Cancel, closing, or when it cannot be built.
int16_t ShortCutMgrDlg_Run();
// A stand-in for the dialog's run (tests of the File menu give its answer); an empty function
// removes it.
void ShortCutMgrDlg_SetRunner(std::function<int16_t()> runner);

// File > Short Cut Manager: runs the manager; on OK the current set is saved (and becomes the
// file's current set).
void Shortcut_RunManager();
