// The decal page of the Edit Object palette: rotation, size, wrap mode with its automatic-wrap
// switch and radius, the lock-normal switch, the mask (stencil picture or opaqueness factor)
// and the logo (picture or plain colour) of decals.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;
class qenFloatControl;

class qenDecalEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 71;
    enum : int32_t {
        kWrap = 3250, kWrapLabel = 3251, kAutoWrap = 3252, kLockNormal = 3253,
        kMaskLabel = 3254, kMask = 3255, kStencilLabel = 3256, kStencil = 3257,
        kTextLabel = 3258, kText = 3259, kFactorLabel = 3260, kFactor = 3261, kLogo = 3262,
        kLogoLabel = 3263, kLogoImage = 3264, kLogoImageLabel = 3265, kIndicator = 3267,
        kRotation = 3268, kWidth = 3269, kHeight = 3270, kRadiusLabel = 3271, kRadius = 3272
    };
    qenDecalEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDecalEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    // A switch or mode: while collecting, flag says the decals differ; after Load, that the
    // user changed it.
    struct Field {
        int16_t value = 0;
        int16_t flag = 0;
    };
    struct Name {
        std::string text;
        int16_t flag = 0;
    };

private:
    void UpdateWrap();
    void UpdateMask();
    void UpdateLogo();
    void UpdateIndicator();
    qenFloatControl* Number(int32_t id) const;

    Field autoWrap_, lockNormal_, wrap_, mask_, logo_;
    Name stencil_, text_, logoImage_;
    double factor_ = 0.0;
    int16_t factorFlag_ = 0;
};
