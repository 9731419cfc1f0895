// The Edit Object pages of the solids made from profiles: extrusions and thin extrusions,
// lathes, sweeps, pipes, lofts, cutouts and add-ons. Each shows the numbers that define its
// solids (depth, angles, direction, wall, diameters, tangent factors) and writes the changed
// ones back; the rebuild then makes the solid again from its unchanged profile.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/features/feature_pages.h"

class SolidClass;

// Extrusions (kind 4, modes 1 to 4 in option 2) and thin extrusions (kind 241).
class qenSolExtrudeEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 43;
    enum : int32_t {
        kDepthLabel = 1850, kDepth = 1851, kDraftLabel = 1852, kDraft = 1853,
        kXLabel = 1854, kX = 1855, kYLabel = 1856, kY = 1857, kZLabel = 1858, kZ = 1859,
        kWallLabel = 1860, kWall = 1861, kSideLabel = 1862, kSide = 1863
    };
    // The common side of the listed thin extrusions before any was listed, and when they
    // differ.
    static constexpr int32_t kNoSide = 9999;
    static constexpr int32_t kMixedSide = -1;

    qenSolExtrudeEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolExtrudeEditPage() override;

    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    int32_t CommonSide() const { return side_; }

private:
    XYZFieldSet direction_{1};
    int32_t side_ = kNoSide;
};

// A page of two numbers of one solid kind, written where they differ from the stored ones (the
// loft's always).
class qenSolTwoValueEditPage : public qenSolidEditPage {
public:
    struct Spec {
        int32_t solidKind;
        uint32_t labels[2];
        int32_t ids[2];
        Rect16 labelRects[2];
        Rect16 fieldRects[2];
        bool angles;
        bool compare;  // write only a value that differs from the stored one
    };
    qenSolTwoValueEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                           int32_t flags, const Spec& spec);
    ~qenSolTwoValueEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

private:
    Spec spec_;
};

// Lathes (kind 1): revolve angle and draft.
class qenSolLatheEditPage : public qenSolTwoValueEditPage {
public:
    static constexpr int32_t kKindId = 42;
    enum : int32_t { kAngle = 1800, kDraft = 1801 };
    qenSolLatheEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
};

// Sweeps (kind 3): twist and draft.
class qenSolSweepEditPage : public qenSolTwoValueEditPage {
public:
    static constexpr int32_t kKindId = 44;
    enum : int32_t { kTwist = 1900, kDraft = 1901 };
    qenSolSweepEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
};

// Lofts between two faces (kind 226): the two tangent factors.
class qenSolLoftEditPage : public qenSolTwoValueEditPage {
public:
    static constexpr int32_t kKindId = 80;
    enum : int32_t { kFirst = 3701, kSecond = 3702 };
    qenSolLoftEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
};

// Pipes (kind 217): outer and inner diameters (twice the stored radii) and the wall.
class qenSolPipeEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 45;
    static constexpr int32_t kSolidKind = 217;
    enum : int32_t { kOuter = 1950, kInner = 1951, kWall = 1952 };
    qenSolPipeEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolPipeEditPage() override;
    int16_t Accept(EntData* entity) override;
    // The fields are not kept in step while the user types.
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
};

// Cutouts (218) and add-ons (219) of one solid: depth, draft and direction. The cutout shows
// its direction normalised, the add-on as stored, as lengths.
class qenSolCutAddEditPage : public qenSolidEditPage {
public:
    qenSolCutAddEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                         int32_t flags, int32_t solidKind, int32_t firstId, bool normalised);
    ~qenSolCutAddEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

private:
    int32_t solidKind_;
    int32_t first_;  // depth; then draft, x, y, z
    bool normalised_;
};

class qenSolCutoutEditPage : public qenSolCutAddEditPage {
public:
    static constexpr int32_t kKindId = 40;
    enum : int32_t { kDepth = 1700, kDraft = 1701, kX = 1702, kY = 1703, kZ = 1704 };
    qenSolCutoutEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
};

class qenSolAddonEditPage : public qenSolCutAddEditPage {
public:
    static constexpr int32_t kKindId = 41;
    enum : int32_t { kDepth = 1750, kDraft = 1751, kX = 1752, kY = 1753, kZ = 1754 };
    qenSolAddonEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
};
