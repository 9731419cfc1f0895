// The STL filter of the Import/Export and Convert dialogs: imports an ASCII or binary STL file
// as meshes in one undo step (binary files in the unit chosen) and exports the meshes, solids
// and kernel surfaces as ASCII or binary STL.
#pragma once

#include <cstdint>

#include "files/filters/file_filter.h"

class qenSTLFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 5;
    static constexpr int32_t kAsciiButton = 500, kBinaryButton = 501, kUnitsList = 502;
    static constexpr int32_t kSkipDamagedBox = 503;
    static constexpr int32_t kClickReason = 1792;

    // owner and page: the owning dialog and its options page (both may be null);
    // description: the entry of the filter lists, also the settings section.
    qenSTLFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    // Without owner and page, listed as "*.STL".
    qenSTLFilterC() : qenSTLFilterC(nullptr, nullptr, "*.STL") {}

    // Reads the file (or, without one, the file the open-file question gives) into the open
    // document in one undo step. 0 when the question was cancelled or the file was refused.
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (or with the merge/selection flag the selection) in the export format;
    // the writer's answer.
    int16_t Export(const FileSpec& spec) override;
    // Import: the units list and the box that reads a damaged ASCII file with its damaged
    // facets skipped (off: such a file is refused); export: the ASCII and binary buttons
    // (made once, then shown).
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK reads the controls back; a click on either export button switches the format (and
    // with it the dialog's line-end controls) at once.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    int16_t ExportFormat() const { return exportFormat_; }  // 1 ASCII, 0 binary
    void SetExportFormat(int16_t ascii);
    int16_t Units() const { return units_; }
    void SetUnits(int16_t index) { units_ = index; }
    int16_t SkipDamaged() const { return skipDamaged_; }
    void SetSkipDamaged(int16_t skip) { skipDamaged_ = skip ? 1 : 0; }

private:
    int16_t exportFormat_ = 1;
    int16_t units_ = 0;
    int16_t skipDamaged_ = 0;
    FilterOptionsPage::Control skipBox_ = 0;
    FilterOptionsPage::Control exportGroup_ = 0, asciiButton_ = 0, binaryButton_ = 0;
    FilterOptionsPage::Control importGroup_ = 0, unitsList_ = 0;
};
