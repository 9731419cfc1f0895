// The STEP filter of the Import/Export and Convert dialogs: imports a STEP file (merged into
// the document in one undo step when asked) and exports the model or the selection, with the
// automatic repair of imported bodies as its one import option.
#pragma once

#include <cstdint>
#include <string>

#include "files/filters/file_filter.h"

class qenSTEPFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 34;
    static constexpr int32_t kRepairBox = 3401;
    static constexpr uint32_t kRepairText = 3212;
    // The repair's self-intersection test, off unless asked for: it costs many times the
    // rest of the check on large bodies.
    static constexpr int32_t kSelfIntersectionBox = 3402;
    static constexpr uint32_t kSelfIntersectionText = 5787;

    // owner and page: the owning dialog and its options page (both may be null);
    // description: the entry of the filter lists, also the settings section.
    qenSTEPFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);

    // Imports the file (or, without one, the file the open-file question gives) in the import
    // frame. 0 when the question was cancelled or the read failed (the kernel's message was
    // shown), else 1.
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (or with the merge/selection flag the selection); StepWrite's answer.
    int16_t Export(const FileSpec& spec) override;
    // The import direction shows the repair and self-intersection check boxes (made once, then
    // only shown); the export
    // direction has no options and reads no settings.
    int16_t BuildOptionControls(int16_t forImport) override;
    // Hides the import option; 1 when the filter has an owning dialog.
    int16_t HideOptionControls() override;
    // On the OK button's push in the import direction the option takes the check box's state.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    int16_t AutoRepair() const { return autoRepair_; }
    void SetAutoRepair(int16_t on) { autoRepair_ = on ? 1 : 0; }
    int16_t CheckSelfIntersection() const { return selfIntersection_; }
    void SetCheckSelfIntersection(int16_t on) { selfIntersection_ = on ? 1 : 0; }

private:
    int16_t autoRepair_ = 0;
    int16_t selfIntersection_ = 0;
    FilterOptionsPage::Control repairBox_ = 0;
    FilterOptionsPage::Control selfIntersectionBox_ = 0;
};
