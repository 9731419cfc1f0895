// The Drafting Assistant page of the Preferences dialog: the hit radius, the alignment and
// creation angles (typed and shown as degrees, minutes and seconds joined by ";") and the
// percent points; OK stores them in the assistant's settings and rebuilds the snap points.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"
#include "prefs/draft_asst_prefs_group.h"

class qenEditControl;

class qenDraftAsstPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kHitRadius = 301;
    static constexpr int32_t kAlignAngles = 303;
    static constexpr int32_t kCreationAngles = 305;
    static constexpr int32_t kPercentPoint = 307;
    // What an angle field takes.
    static constexpr int kFieldLength = 128;

    qenDraftAsstPrefsPage(qenDialog* dialog, qenDraftAsstPrefsGroup* group);
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: the built-in radius, percent point and lists.
    void SetDefaults();

private:
    void ShowValues();

    qenDraftAsstPrefsGroup* group_;
    qenEditControl* fields_[4] = {};
    DraftAsstSettings working_;
};
