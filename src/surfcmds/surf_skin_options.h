// The Advanced Skin Options dialog: the skin's switches (arc length, no twist, align,
// simplify, normals, closed, draft) and the start and end draft angles.
#pragma once

#include <cstdint>

#include "dialogs/duplicate_dialogs.h"
#include "surfcmds/surf_cmd_skins.h"

class qenAdvSkinOptsDlgC : public qenDupDlgBaseC {
public:
    // Control ids.
    enum : int32_t {
        kArcLength = 200,
        kNoTwist,
        kAlign,
        kSimplify,
        kNormals,
        kClosed,
        kDraft,
        kStartDraft,
        kEndDraft,
    };
    // With guides (1) the closed option is not offered.
    qenAdvSkinOptsDlgC(int16_t withGuides, uint32_t style, uint32_t flags);
    void SetOptions(const SurfSkinOptions& options) { options_ = options; }
    const SurfSkinOptions& GetOptions() const { return options_; }
    void Load() override;
    // The draft angles must be finite numbers (a refusal keeps the dialog open).
    bool Accept() override;

private:
    SurfSkinOptions options_;
    bool withGuides_;
};

// Runs the dialog modally over the current options; true on OK with its values taken.
bool SurfCmd_RunSkinOptions(qenAdvSkinOptsDlgC& dialog);
