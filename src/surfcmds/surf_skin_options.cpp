// The Advanced Skin Options dialog and the Skin command's edit of its options through it.
#include "surfcmds/surf_skin_options.h"

#include <cmath>

namespace {

struct Switch {
    int32_t id;
    const char* label;
    bool SurfSkinOptions::*field;
};
const Switch kSwitches[] = {
    {qenAdvSkinOptsDlgC::kArcLength, "Arc length", &SurfSkinOptions::arcLength},
    {qenAdvSkinOptsDlgC::kNoTwist, "No twist", &SurfSkinOptions::noTwist},
    {qenAdvSkinOptsDlgC::kAlign, "Align", &SurfSkinOptions::align},
    {qenAdvSkinOptsDlgC::kSimplify, "Simplify", &SurfSkinOptions::simplify},
    {qenAdvSkinOptsDlgC::kNormals, "Along the profiles' normals", &SurfSkinOptions::normals},
    {qenAdvSkinOptsDlgC::kClosed, "Closed", &SurfSkinOptions::closed},
    {qenAdvSkinOptsDlgC::kDraft, "Draft", &SurfSkinOptions::draft},
};

}  // namespace

qenAdvSkinOptsDlgC::qenAdvSkinOptsDlgC(int16_t withGuides, uint32_t style, uint32_t flags)
    : qenDupDlgBaseC("Advanced Skin Options", "Advanced Skin Options", 10, style, flags),
      withGuides_(withGuides != 0) {
    int16_t row = 0;
    for (const Switch& s : kSwitches) {
        if (s.id == kClosed && withGuides_)
            continue;
        AddCheck(s.id, row++, 0, s.label);
    }
    AddLabel(row, 0, "Start draft angle");
    AddField(kStartDraft, row++, 0);
    AddLabel(row, 0, "End draft angle");
    AddField(kEndDraft, row++, 0);
    AddButtons(row);
}

void qenAdvSkinOptsDlgC::Load() {
    for (const Switch& s : kSwitches)
        if (s.id != kClosed || !withGuides_)
            SetChecked(s.id, options_.*s.field);
    // The angles are shown as whole degrees.
    ShowWhole(kStartDraft, static_cast<int32_t>(std::lround(options_.startDraft)));
    ShowWhole(kEndDraft, static_cast<int32_t>(std::lround(options_.endDraft)));
}

bool qenAdvSkinOptsDlgC::Accept() {
    double start = 0.0, end = 0.0;
    if (!ReadNumber(kStartDraft, &start) || !ReadNumber(kEndDraft, &end))
        return Refuse("Every field must hold a number.", "Advanced Skin Options");
    for (const Switch& s : kSwitches)
        if (s.id != kClosed || !withGuides_)
            options_.*s.field = IsChecked(s.id);
    options_.startDraft = start;
    options_.endDraft = end;
    return true;
}

bool SurfCmd_EditSkinOptions(int16_t withGuides) {
    qenAdvSkinOptsDlgC dialog(withGuides ? 1 : 0, 0, 1);
    return SurfCmd_RunSkinOptions(dialog);
}

bool SurfCmd_RunSkinOptions(qenAdvSkinOptsDlgC& dialog) {
    dialog.SetOptions(SurfCmd_SkinOptions());
    if (dialog.DoModal() != 1)
        return false;
    SurfCmd_SkinOptions() = dialog.GetOptions();
    return true;
}
