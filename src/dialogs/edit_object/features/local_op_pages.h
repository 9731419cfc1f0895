// The Edit Object pages of the local face operations: a face move (its distance and direction),
// a thickened sheet (its thickness), offset faces (the offset of every face of the feature) and a
// deformed face (pressure, resistances, refinement and how its boundary and neighbours follow).
// Each writes only what the user changed; the palette's regeneration rebuilds the feature.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/features/feature_pages.h"
#include "toolkit/button_controls.h"

class qenSliderControl;
class qenFloatControl;

// Moved faces (kind 234): one solid at a time. The move is point 1 - point 0; the direction
// fields show the unit direction scaled like one inch.
class qenSolFaceMoveEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 67;
    enum : int32_t { kDistance = 3050, kDirX = 3051, kDirY = 3052, kDirZ = 3053 };
    qenSolFaceMoveEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolFaceMoveEditPage() override;
    static bool IsFaceMove(const EntData* entity);

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// Thickened sheets (kind 242): the thickness of any number of them.
class qenSolThickenEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 68;
    enum : int32_t { kThickness = 3100 };
    qenSolThickenEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolThickenEditPage() override;
    static bool IsThicken(const EntData* entity);

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// Offset faces (kind 239): the feature's distance, which a change gives every face record too.
class qenSolOffsetFacePage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 82;
    enum : int32_t { kDistance = 3800 };
    qenSolOffsetFacePage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolOffsetFacePage() override;
    static bool IsOffsetFace(const EntData* entity);

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// The boundary button of a deform's options 2 (boundary held) and 4 (neighbour mode 0..4), and
// back; exact inverses over the six buttons. An unknown button gives (0, 0) and false.
int32_t DeformPage_RadioForOptions(int16_t option2, int16_t option4);
bool DeformPage_OptionsForRadio(int32_t radioId, int16_t* option2, int16_t* option4);

// Deformed faces (kind 244): pressure (any sign), alpha and beta (not negative) and the
// refinement (0..32767) with sliders over 0..100, and the boundary mode.
class qenSolDeformEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 70;
    enum : int32_t {
        kPressureLabel = 3200, kPressure = 3201, kAlphaLabel = 3202, kAlpha = 3203,
        kAlphaSlider = 3204, kBetaLabel = 3205, kBeta = 3206, kBetaSlider = 3207,
        kRefineLabel = 3208, kRefine = 3209, kRefineSlider = 3210, kFree = 3211, kHeld = 3212,
        kNeighbours1 = 3213, kNeighbours2 = 3214, kNeighbours3 = 3215, kNeighbours4 = 3216
    };
    qenSolDeformEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolDeformEditPage() override;
    static bool IsDeform(const EntData* entity);

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    const qenRadioBtnSet& Boundary() const { return boundary_; }

private:
    // Field, slider and whether the slider just wrote the field (its change notice is then
    // not fed back).
    struct Pair {
        int32_t field;
        int32_t slider;
        bool sliderWrote;
    };
    void MoveSlider(const Pair& pair, double value);

    Pair pairs_[3] = {{kAlpha, kAlphaSlider, false},
                      {kBeta, kBetaSlider, false},
                      {kRefine, kRefineSlider, false}};
    qenRadioBtnSet boundary_;
};
