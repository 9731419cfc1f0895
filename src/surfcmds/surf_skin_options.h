// The Advanced Skin Options dialog: the skin's switches (closed, simplify, align, arc length,
// no twist, along the profiles' normals, take-off angles) and the two take-off angles. The
// caller's options are copied in and, after OK only, taken back.
#pragma once

#include <cstdint>

#include "surfcmds/surf_cmd_skins.h"
#include "toolkit/qen_dialog.h"

class qenAdvSkinOptsDlgC : public qenDialog {
public:
    // Control ids.
    enum : int32_t {
        kGroup = 101,
        kNormals = 102,
        kArcLength = 103,
        kNoTwist = 104,
        kAlign = 105,
        kSimplify = 106,
        kClosed = 107,
        kDraft = 108,
        kStartDraft = 109,
        kStartLabel = 110,
        kEndDraft = 111,
        kEndLabel = 112,
    };
    // Variant 0 offers the closed option, variant 1 (skins along guides) does not and is 15
    // lower.
    qenAdvSkinOptsDlgC(int16_t variant, uint32_t style, uint32_t flags);
    ~qenAdvSkinOptsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SetOptions(const SurfSkinOptions& options) { options_ = options; }
    const SurfSkinOptions& GetOptions() const { return options_; }
    // Whether both angle fields hold finite angles within -360..360 (the commands keep each
    // angle + 360 in 16 bits); OK is offered only then while the angles are on.
    bool AnglesValid();

private:
    void Load();
    void Accept();
    void ShowAngleFields();
    SurfSkinOptions options_;
    int16_t variant_ = 0;
};

// Runs the dialog modally over the current options; true on OK with its values taken.
bool SurfCmd_RunSkinOptions(qenAdvSkinOptsDlgC& dialog);
