// The Rhino 3DM filter of the Import/Export dialog: imports a 3DM file into the open document
// in one undo step, with the curve option (two radio buttons) and the automatic-healing box of
// its options page kept in the owning dialog's settings file. It does not export.
#pragma once

#include <cstdint>

#include "files/filters/file_filter.h"
#include "files/rhino3dm/rhino_import.h"

class qenRhinoFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 46;
    static constexpr int32_t kParameterButton = 4600, kModelButton = 4601, kAutoHealBox = 4602;

    // owner and page: the owning dialog and its options page (both may be null); description:
    // the entry of the filter lists, also the settings section.
    qenRhinoFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);

    // Imports the file (or, without one, the file the open-file question gives) into the open
    // document in one undo step, whatever the merge flag says. 0 only when the question was
    // cancelled.
    int16_t Import(const FileSpec* spec) override;
    // Import: the group box, the two radio buttons and the auto-heal box (made once, then
    // shown). Export shows nothing (0).
    int16_t BuildOptionControls(int16_t forImport) override;
    // 1 when the import controls existed and were hidden, else 0.
    int16_t HideOptionControls() override;
    // OK and the three controls read the controls back.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    const Rhino3dmOptions& Options() const { return options_; }
    void SetOptions(const Rhino3dmOptions& options) { options_ = options; }
    // The page's handle of a control (4600 .. 4602, 0 the group box); 0 before they are made.
    FilterOptionsPage::Control Control(int32_t id) const;

private:
    void ReadControls(int32_t id);

    Rhino3dmOptions options_;
    FilterOptionsPage::Control group_ = 0, parameterButton_ = 0, modelButton_ = 0, healBox_ = 0;
};
