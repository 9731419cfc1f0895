// The light page of the Edit Object palette: the on switch, kind, intensity, falloff, shadows,
// scattering and visible geometry of lights, the cone, delta, beam and projected image of spot
// lights, and the Flip Direction button.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;
class qenFloatControl;

class qenLightEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 55;
    enum : int32_t {
        kKindLabel = 2450, kKind = 2451, kIntensityLabel = 2452, kIntensity = 2453,
        kFalloffLabel = 2454, kFalloff = 2455, kOn = 2456, kShadows = 2457, kSoftness = 2458,
        kScattering = 2460, kConeLabel = 2461, kCone = 2462, kDeltaLabel = 2463, kDelta = 2464,
        kBeamLabel = 2465, kBeam = 2466, kUseFile = 2467, kImageFile = 2468,
        kGeometryVisible = 2469, kFlip = 2470
    };
    qenLightEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenLightEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    // One edited value: while collecting, flag says the lights differ; after Load, that the
    // user changed it. -1 is the mixed value.
    struct Field {
        int16_t value = -1;
        int16_t flag = 0;
    };

private:
    void UpdateState();
    void FlipDirection();
    qenFloatControl* Number(int32_t id) const;

    Field kind_, falloff_, on_, shadows_, softness_, scattering_, useFile_, geometry_;
    std::string file_;
    int16_t fileFlag_ = 0;
    int16_t spotSeen_ = 0;
};
