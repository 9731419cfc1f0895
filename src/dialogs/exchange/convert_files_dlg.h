// The Convert dialog of File > Convert Files: an input filter and an output filter, each chosen
// by format or by partner application with its own options, the line end of text outputs, and
// one file or every file of a folder; OK converts them one by one and says how many it did.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dialogs/exchange/import_export_dlg.h"

class FileSpec;

class qenConvertFilesDlgC : public qenIOFilesDlgC {
public:
    static constexpr int32_t kDialogId = 101;
    static constexpr int32_t kInputFormatList = 2, kInputApplicationList = 3;
    static constexpr int32_t kOutputFormatList = 4, kOutputApplicationList = 5;
    static constexpr int32_t kLineEndGroup = 14, kLineEnd = 17;
    static constexpr int32_t kInputTabs = 19, kOutputTabs = 20;
    static constexpr int32_t kInputFormatPage = 21, kOutputFormatPage = 22;
    static constexpr int32_t kInputApplicationPage = 23, kOutputApplicationPage = 24;
    static constexpr int32_t kFolderBox = 25;

    qenConvertFilesDlgC(qenUserObj* owner, uint32_t style, uint32_t option);
    ~qenConvertFilesDlgC() override;

    // The modal run; after OK the conversion has run when it returns (1 after OK, 0 after
    // Cancel).
    int16_t DoModal() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    bool AddFormatFilter(qenFileFilterC* filter) override;
    void UpdateLineEndControls(int16_t reason) override;
    const char* GetLineEnd(char* buffer, int16_t length) override;

    // Converts the chosen files; 1 when it reached the summary, 0 when it stopped before (no
    // current filters, a choice cancelled).
    int16_t Run();

    qenFileFilterC* CurrentInput() const { return input_; }
    qenFileFilterC* CurrentOutput() const { return output_; }
    // The filters of a list control id (2 to 5); null for another id.
    const std::vector<qenFileFilterC*>* FiltersOf(int32_t listId) const;
    // The files the last run converted, and the number of the summary.
    int32_t Converted() const { return converted_; }

private:
    void OnShow();
    void FillFilterList(int32_t listId);
    void SelectFilter(int32_t listId);
    qenFileFilterC* FindFilter(const char* text, int32_t listId) const;
    void OnTabChanged(bool input);
    void OnOK(qenEvent* event);
    void SaveSettings();
    void LoadSettings();
    // Opens the file into a document of its own, exports it and closes that document again;
    // false (after the message) when the import failed, and when the export failed.
    bool ConvertOne(const FileSpec& in, FileSpec* out, bool folderMode, bool* first,
                    bool* stopped, std::string* outFolder);
    void ReportFailure(const std::string& name) const;
    void CloseNewWindows(const std::set<int16_t>& before, int16_t activeBefore) const;
    std::string TabTitle(int32_t tabsId) const;
    bool IsPictureToPicture() const;

    qenCheckBtnControl* folderBox_ = nullptr;
    qenDropDownControl* lineEnd_ = nullptr;
    qenTextControl* notes_[4] = {};  // input format, input application, output format, output app.
    qenFileFilterC* input_ = nullptr;
    qenFileFilterC* output_ = nullptr;
    std::vector<qenFileFilterC*> inputByFormat_, inputByApplication_;
    std::vector<qenFileFilterC*> outputByFormat_, outputByApplication_;
    std::string formatTitle_, applicationTitle_;
    qenTabPgMgrControl* inputTabs_ = nullptr;
    qenTabPgMgrControl* outputTabs_ = nullptr;
    qenImportExportCtlPg* pages_[4] = {};  // 21, 22, 23, 24
    bool runPending_ = false;
    int32_t converted_ = 0;
};

// File > Convert Files: the dialog run modally; its result.
int16_t FILE_RunConvertFilesDialog();
