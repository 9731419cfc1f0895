// The Standards Settings dialog: the editor of the dimension standards table. It shows the
// chosen standard's layout distances, zero options and tolerance text size, saves edited
// values into a user standard, saves them as a new one and deletes user standards; every change
// goes to the table and to StdDimen.ini at once, and is told to the caller as it is made.
#pragma once

#include <cstdint>

#include "dimensions/dim_std_def.h"
#include "toolkit/qen_dialog.h"

// What the dialog tells its caller as it saves each change (the table and StdDimen.ini hold it
// already): a standard's values were replaced (Save, and Save As over a user standard), then
// the table changed (after every Delete, Save and Save As).
class DimStandardsWatcher {
public:
    virtual ~DimStandardsWatcher() = default;
    virtual void StandardChanged(int32_t /*standard*/) {}
    virtual void TableChanged() {}
};

class qenDimensionStdDlgC : public qenDialog {
public:
    static constexpr int32_t kList = 101, kTextOffset = 102, kDiagram = 103, kExtensionOver = 104,
                             kNextOffsetLabel = 107, kFirstOffsetLabel = 108,
                             kNextOffset = 105, kFirstOffset = 106, kArrowLeader = 109,
                             kExtensionGap = 110, kSizesFollow = 111, kDimLeading = 112,
                             kDimTrailing = 113, kTolLeading = 114, kTolTrailing = 115,
                             kTolSize = 116, kDelete = 117, kSave = 118, kSaveAs = 119;
    // The caller's settings (only read) preselect the standard that gives their look and start
    // a new standard while none is chosen. The watcher (null: none) hears of every change.
    qenDimensionStdDlgC(const DimStdDef* record, uint32_t flags, uint32_t style, DimStandardsWatcher* watcher);
    ~qenDimensionStdDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

private:
    void Fill(int32_t standard);
    void ShowSelected();
    void ShowItem(const DimStdDefItem& item);
    // False (with a message) when a field holds a text that is not a number.
    bool FieldsRead();
    void ReadInto(DimStdDef* record);
    int32_t SelectedStandard();
    void Changed();
    void Delete();
    void Save();
    void SaveAs();

    DimStdDef record_;
    DimStandardsWatcher* watcher_ = nullptr;
    int32_t shownIndex_ = -1;
};

// Runs the dialog modally on the settings (null does nothing), telling the watcher (null: none)
// of each change; 0 when it ends (only Cancel or closing ends it: every change is saved as it is
// made).
int16_t DimStandardsDlg_Run(const DimStdDef* record, DimStandardsWatcher* watcher);
