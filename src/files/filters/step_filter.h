// The STEP filter of the Import/Export and Convert dialogs: imports a STEP file (merged into
// the document in one undo step when asked) and exports the model or the selection, with the
// automatic repair of imported bodies as its one import option.
#pragma once

#include <cstdint>

#include "files/filters/file_filter.h"

class EntData;
class FileSpec;
class FilterOptionHost;

// The dialog event of a pushed button, and the OK button's item id.
constexpr int16_t kFilterEventPush = 1280;
constexpr int16_t kFilterOkItem = 98;

class qenSTEPFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 34;
    static constexpr int16_t kRepairBox = 3401;
    static constexpr uint32_t kRepairText = 3212;
    static constexpr uint32_t kUndoText = 770;

    // host: the owning dialog (null for a filter without one); description: the entry of the
    // filter lists, also the settings section.
    qenSTEPFilterC(FilterOptionHost* host, const char* description);
    ~qenSTEPFilterC() override;

    // Imports the file (or, without one, the file the open-file dialog gives). 0 when the
    // dialog was cancelled or the read failed (the kernel's message was shown), else 1.
    int16_t Import(const FileSpec* spec);
    // Writes the model (or with the merge/selection flag the selection); StepWrite's answer.
    int16_t Export(const FileSpec& spec);
    int16_t BuildOptionControls(int16_t forImport) override;
    // Hides the import option; true when the filter has an owning dialog.
    bool HideOptionControls();
    // On the OK button's push in the import direction the option takes the check box's state.
    void OnOptionEvent(int16_t item, int16_t reason);
    void SaveSettings();
    void LoadSettings();

    int16_t AutoRepair() const { return autoRepair_; }
    void SetAutoRepair(int16_t on) { autoRepair_ = on ? 1 : 0; }
    bool HasRepairBox() const { return repairBox_; }

    // The undo title of a merged import of the named file: text 770, a space and the first 10
    // characters of the name, at most 17 characters in all.
    static std::string UndoTitle(const char* fileName);

private:
    int16_t autoRepair_ = 0;
    bool repairBox_ = false;
    FilterOptionHost* host_;
};
