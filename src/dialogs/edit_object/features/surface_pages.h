// The Edit Object pages of surfaces: the plane page, and one page per family of kernel surfaces
// (revolved, swept, pipes, lofts, caps, drafts, curve-linked surfaces, blend sheets, offsets,
// spline information, skins, deformed, matched and tangent-cover surfaces). They share one base:
// the selection item's own entity is offered, a page takes only surfaces of its kinds, a
// three-state box a click leaves mixed becomes unchecked, and Apply writes only what changed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "dialogs/edit_object/ent_edit_page.h"
#include "math/pt3d.h"
#include "shell/rect16.h"

class ASurfClass;
class SurfClass;
class qenCheckBtnControl;
class qenFloatControl;

// The shared part of every surface page.
class qenSurfEditPage : public qenEntEditCtlPage {
public:
    using KindTest = bool (*)(const EntData* entity);
    qenSurfEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title, int32_t flags,
                    KindTest isKind);

    // A null entity: the applicable flag. An entity of the page's kinds (while applicable):
    // Take, then listed; anything else makes the page inapplicable.
    int16_t Accept(EntData* entity) override;
    // Whether an entity is a kernel surface (type 15) of one of the kinds.
    static bool IsSurfaceKind(const EntData* entity, std::initializer_list<int> kinds);

protected:
    // Collects the values of one accepted surface (the first after a reset sets them).
    virtual void Take(EntData* entity) = 0;
    // The listed surfaces that still exist and are still of the page's kinds.
    std::vector<ASurfClass*> Surfaces();
    // Construction helpers: each control is added to the dialog and to the page.
    void Put(qenControl* control);
    void Label(uint32_t text, const Rect16& rect, int32_t id = -1, bool left = false);
    void Edit(int32_t id, const Rect16& rect);
    qenFloatControl* Float(int32_t id, const Rect16& rect, double initial = 0.0);
    void Check(int32_t id, uint32_t text, const Rect16& rect, bool tabStop = true);
    void Group(uint32_t text, const Rect16& rect, int32_t id = -1);
    qenFloatControl* FloatField(int32_t id) const;
    qenCheckBtnControl* Box(int32_t id) const;
    // A click on one of the boxes that left it mixed leaves it unchecked; true when the event
    // was a click on one of them.
    bool SettleClick(int32_t id, qenEvent* event, std::initializer_list<int32_t> boxes);
    // A box's state for Apply: -1 mixed (no change), else 1 checked or 0 unchecked; -1 without
    // the box.
    int16_t BoxState(int32_t id) const;
    // Shows a mixed flag as an indeterminate box, else the value (checked when not 0); the
    // value becomes -1 when mixed.
    void ShowBox(int32_t id, int16_t mixed, int16_t* value);
    // The palette's information box with a value text and title 2388.
    void ValueMessage(uint32_t text);
    // After an Apply that wrote: every window is drawn again once the palette has rebuilt the
    // surfaces, so that their old places are cleared.
    static void RedrawViews();

    KindTest isKind_;
};

// ---- pages I ------------------------------------------------------------------------------------

// Planes (type 2, subtype 10): origin, normal and the two tilt angles.
class qenSurfPlnEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 20;
    enum : int32_t {
        kOriginX = 700, kOriginY = 701, kOriginZ = 702,
        kNormalX = 703, kNormalY = 704, kNormalZ = 705,
        kAngle1 = 706, kAngle2 = 707
    };
    qenSurfPlnEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsPlane(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    XYZFieldSet origin_{0};
    XYZFieldSet normal_{1};
    double angle1_ = 0.0, angle2_ = 0.0;
};

// Revolved surfaces (kinds 12 with its axis, 24 without): the angle and, when every surface
// has its axis, the axis end points.
class qenSurfRevEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 21;
    enum : int32_t {
        kAngle = 750,
        kStartX = 751, kStartY = 752, kStartZ = 753, kEndX = 754, kEndY = 755, kEndZ = 756,
        kStartXLabel = 757, kEndZLabel = 762
    };
    qenSurfRevEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsRevolved(const EntData* entity);
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    double angle_ = 0.0;
    int16_t angleMixed_ = 0;
    uint8_t all12_ = 0;
    XYZFieldSet start_{0};
    XYZFieldSet end_{0};
};

// Wires swept along a vector (kind 28): distance and direction.
class qenSurfSweepEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 22;
    enum : int32_t { kDistance = 800, kDirX = 801, kDirY = 802, kDirZ = 803 };
    qenSurfSweepEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsSwept(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    XYZFieldSet direction_{1};
};

// Pipes (kinds 20 and 32): the diameter.
class qenSurfPipeEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 23;
    enum : int32_t { kDiameter = 850 };
    qenSurfPipeEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsPipe(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    double diameter_ = 0.0;
    int16_t mixed_ = 0;
};

// Lofts between edge chains (kind 25): the two tangent magnitudes, the side switches and the
// two options.
class qenSurfTangentEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 62;
    enum : int32_t {
        kMagnitude1 = 2800, kSide1 = 2801, kMagnitude2 = 2802, kSide2 = 2803,
        kOption1 = 2804, kOption2 = 2805
    };
    qenSurfTangentEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsTangent(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    int16_t side_[2] = {0, 0};
    int16_t sideMixed_[2] = {0, 0};
    int16_t option_[2] = {0, 0};
};

// Kind 64: the magnitudes at both ends.
class qenSurfCapPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 90;
    enum : int32_t { kMagnitude1 = 4175, kMagnitude2 = 4176 };
    qenSurfCapPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsCap(const EntData* entity);
    void Reset() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;
};

// ---- pages II -----------------------------------------------------------------------------------

// Draft surfaces (kind 27): angle and length.
class qenSurfDraftEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 53;
    enum : int32_t { kAngle = 2350, kLength = 2351 };
    qenSurfDraftEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsDraft(const EntData* entity);
    void Reset() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;
};

// Surfaces made from linked defining curves (kinds 15, 26, 56, 59, 65): whether the curve that
// defines them is shown.
class qenSurfPolyCEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 54;
    enum : int32_t { kShown = 2400 };
    qenSurfPolyCEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsPolySurface(const EntData* entity);
    // Whether the defining curve (the 3rd link-18 parent, the 5th for kind 59) exists and is
    // not suppressed.
    static int16_t GetCurveShown(EntData* surface);
    // Shows (undoably clears the curve's suppressed byte and draws it) or hides it; whether the
    // surface has that curve.
    static int16_t SetCurveShown(EntData* surface, int16_t shown);
    void Reset() override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    int16_t shown_ = 0;
    int16_t mixed_ = 0;
};

// Blend sheets (kind 30): the radius.
class qenSurfBlendEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 66;
    enum : int32_t { kRadius = 3000 };
    qenSurfBlendEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsBlend(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;
};

// Offset surfaces (kind 223): the distance.
class qenSurfOffsetEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 78;
    enum : int32_t { kDistance = 3600 };
    qenSurfOffsetEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsOffset(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;
};

// One spline-data surface (kind 225): its degrees, rational directions and control points.
class qenSurfFaceEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 83;
    enum : int32_t {
        kDegreeU = 3852, kRationalU = 3853, kDegreeV = 3855, kRationalV = 3856,
        kCountU = 3859, kCountV = 3861
    };
    qenSurfFaceEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsSplineSurface(const EntData* entity);
    int16_t Accept(EntData* entity) override;

protected:
    void Take(EntData*) override {}
};

// ---- pages III ----------------------------------------------------------------------------------

// Deformed surfaces (kind 58): pressure, the two resistances and the refinement with their
// sliders, and the option.
class qenSurfDeformEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 87;
    enum : int32_t {
        kPressure = 4051, kAlpha = 4054, kAlphaSlider = 4055, kBeta = 4057, kBetaSlider = 4058,
        kRefinement = 4060, kRefinementSlider = 4061, kOption = 4062
    };
    qenSurfDeformEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsDeform(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    int16_t fromSlider_[3] = {0, 0, 0};
    int16_t option_ = 0;
    int16_t optionMixed_ = 0;
};

// Matched surfaces (kind 62): the continuity mode.
class qenSurfMatchEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 88;
    enum : int32_t { kG1 = 4100, kG2 = 4101 };
    qenSurfMatchEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsMatch(const EntData* entity);
    void Reset() override;
    int16_t Load() override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    int16_t mode_ = 0;
    int16_t mixed_ = 0;
};

// Skinned surfaces (kind 13): the skin switches and the end conditions.
class qenSurfSkinEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 84;
    enum : int32_t {
        kClosed = 3900, kSimplify = 3901, kNormals = 3902, kAlign = 3903, kArcLength = 3904,
        kNoTwist = 3905, kEndAngles = 3906, kStartAngle = 3908, kEndAngle = 3910,
        kStartMagnitude = 3912, kEndMagnitude = 3914
    };
    qenSurfSkinEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsSkin(const EntData* entity);
    // Every listed skin has guide curves.
    bool AllGuided() const { return guided_ > 0 && unguided_ == 0; }
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;

private:
    // The six switches in this order.
    enum Switch { kSwClosed, kSwArcLength, kSwNoTwist, kSwAlign, kSwSimplify, kSwNormals };
    static int16_t SkinValue(const ASurfClass* skin, int sw);
    void EnableEndFields(bool enable);
    void EnableArcTwist();
    int16_t value_[6] = {};
    int16_t mixed_[6] = {};
    int16_t endAngles_ = 0;
    int16_t endChanged_ = 0;
    double ends_[4] = {0.0, 0.0, 1.0, 1.0};  // start angle, end angle, start and end magnitude
    int32_t guided_ = 0, unguided_ = 0;
};

// Tangent covers (kind 63): the accuracy count.
class qenSurfTanCoverEditPage : public qenSurfEditPage {
public:
    static constexpr int32_t kKindId = 89;
    enum : int32_t { kCount = 4151 };
    qenSurfTanCoverEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsTanCover(const EntData* entity);
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

protected:
    void Take(EntData* entity) override;
};

// The end angle of a skin as it is stored: the angle brought into (-180, 180] and 360 added,
// so that a stored angle always lies above 180 and the rebuild sees the end angles.
double SurfSkin_StoredEndAngle(double degrees);
