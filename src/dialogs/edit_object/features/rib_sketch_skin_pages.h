// The Edit Object pages of ribs (thicknesses, angle, side mode, profile extension, direction),
// sketches (the offset of the sketch plane) and skinned solids (their switches and end angles).
#pragma once

#include <cstdint>

#include "dialogs/edit_object/features/feature_pages.h"

class qenBoolChkBtnControl;

// Ribs (kind 227). In side mode 2 the second field is a thickness (dimension 2) and the angle
// is dimension 3; in the other modes the angle is dimension 2 and the second field shows
// dimension 3, disabled.
class qenSolRibEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 92;
    enum : int32_t {
        kThickness1 = 4220, kThickness2 = 4221, kSide = 4222, kExtend = 4223, kAngle = 4224,
        kDirX = 4225, kDirY = 4226, kDirZ = 4227
    };
    qenSolRibEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolRibEditPage() override;
    static bool IsRib(const EntData* entity);

    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

private:
    int16_t SelectedSide() const;
    void EnableSecond(int16_t index);

    int32_t loadedSide_ = -1;   // the drop-down's index as loaded
    int32_t loadedExtend_ = 0;  // the check box as loaded
};

// Sketches (kind 237): the plane's offset. Nothing in this program rebuilds a sketch from it;
// the value is kept with the sketch.
class qenSolSketchEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 91;
    enum : int32_t { kOffset = 4200 };
    qenSolSketchEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolSketchEditPage() override;
    static bool IsSketch(const EntData* entity);

    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// Skinned solids (kind 224). The switches are check boxes that show a mixed state; the end
// angles and magnitudes show the first listed skin's. A typed end angle is brought into
// (-180, 180] before it is stored (plus 360, as the skin keeps it).
class qenSolSkinEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 100;
    enum : int32_t {
        kClosed = 4380, kSimplify = 4381, kNormal = 4382, kAlign = 4383, kArcLength = 4384,
        kNoTwist = 4385, kEndAngles = 4386, kStartAngleLabel = 4387, kStartAngle = 4388,
        kEndAngleLabel = 4389, kEndAngle = 4390, kStartMagLabel = 4391, kStartMag = 4392,
        kEndMagLabel = 4393, kEndMag = 4394
    };
    qenSolSkinEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolSkinEditPage() override;
    static bool IsSkin(const EntData* entity);
    // Whether a skin is steered by guide curves.
    static bool IsGuided(EntData* skin);
    // At least one listed skin is guided and none is not.
    bool AllGuided() const { return guided_ > 0 && unguided_ == 0; }

    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    // The stored form of a typed end angle: normalised into (-180, 180], plus 360.
    static double StoredEndAngle(double degrees);

private:
    qenBoolChkBtnControl* Box(int32_t id);
    void UpdateStates();

    // Start angle, end angle, start magnitude, end magnitude of the first listed skin; the
    // value as shown after Load.
    double ends_[4] = {0.0, 0.0, 1.0, 1.0};
    bool endsOn_ = false;
    int32_t guided_ = 0;
    int32_t unguided_ = 0;
};
