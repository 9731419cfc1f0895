// The filter of older Dorrin 3D model files in the Import/Export and Convert dialogs: imports a
// file into the document (merged in one undo step when asked) with the layer and healing
// options of its options page, and exports the model or the selection as such a file.
#pragma once

#include <cstdint>

#include "files/drm/drm_import.h"
#include "files/filters/file_filter.h"

class qenDRMFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 57;
    static constexpr int16_t kOpenKind = 16;   // the open-file question's file kind
    static constexpr int32_t kCreateLayers = 1602, kKeepEmptyLayers = 1603,
                             kDisplayAllLayers = 1604, kAutoHeal = 1605, kAutoFeatRec = 1606;
    static constexpr int32_t kCheckReason = 1536;

    // owner and page: the owning dialog and its options page (both may be null); description:
    // the entry of the filter lists, also the settings section; lower: every control 250 units
    // lower on the page.
    qenDRMFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description,
                  int16_t lower = 0);

    // Imports the file (or, without one, the file the open-file question gives) in the import
    // frame with the options. 0 when the question was cancelled or the file could not be read.
    int16_t Import(const FileSpec* spec) override;
    // Writes the model, or with mergeOrSelection the selection, as a 3D file of the format.
    int16_t Export(const FileSpec& spec) override;
    // Import: the group of the three layer boxes and the auto-heal box (made once, then shown;
    // the feature-recognition box is made but never shown). Export has no options (0).
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK reads the boxes back; the layer box enables the two beneath it, the auto-heal box the
    // feature-recognition box.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    const DrmImportOptions& Options() const { return options_; }
    // The page's handle of a box (1602 .. 1606); 0 before the boxes are made.
    FilterOptionsPage::Control Box(int32_t id) const {
        return id >= kCreateLayers && id <= kAutoFeatRec ? boxes_[id - kCreateLayers] : 0;
    }
    void SetOptions(const DrmImportOptions& options) { options_ = options; }

private:
    DrmImportOptions options_;
    int16_t lower_ = 0;
    FilterOptionsPage::Control group_ = 0;
    FilterOptionsPage::Control boxes_[5] = {};   // 1602 .. 1606
};
