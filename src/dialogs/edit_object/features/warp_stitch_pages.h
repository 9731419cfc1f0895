// The Edit Object pages of the warped solids (bend radius and angle, twist angles, stretch
// distance) and of stitched solids (stitch and heal tolerances). The page keeps each number
// itself: the common value of the listed solids with a mixed flag, the value as shown after
// Load, and the new value in stored units during Apply.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/features/feature_pages.h"
#include "shell/rect16.h"

class SolidClass;

// One number of a page: its field and label, and which dimension of the solid it edits.
struct SolValueRow {
    int32_t id;
    uint32_t label;          // a language text, or 0 for the fixed label
    const char* fixedLabel;  // the program's own label where there is no language text
    Rect16 labelRect;
    Rect16 fieldRect;
    int8_t dim;   // SolidClass::Dim index
    bool length;  // shown in the document unit, else as stored
};

// The shared part of the pages: construction from the rows, Accept, Load and Apply.
class qenSolValuesEditPage : public qenSolidEditPage {
public:
    using KindTest = bool (*)(const EntData* entity);
    qenSolValuesEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                         int32_t flags, const SolValueRow* rows, int32_t rowCount,
                         KindTest isKind);
    ~qenSolValuesEditPage() override;

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

    const std::vector<SolValueRow>& Rows() const { return rows_; }

private:
    KindTest isKind_;
    std::vector<SolValueRow> rows_;
    std::vector<EntEditValueField> values_;  // one per row
};

// Bends (kind 50): radius and angle.
class qenSolBendEditPage : public qenSolValuesEditPage {
public:
    static constexpr int32_t kKindId = 83;
    enum : int32_t { kRadius = 3950, kAngle = 3951 };
    qenSolBendEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsBend(const EntData* entity);
};

// Twists (kind 51): the angles at the start and the end of the axis.
class qenSolTwistEditPage : public qenSolValuesEditPage {
public:
    static constexpr int32_t kKindId = 98;
    enum : int32_t { kStartAngle = 4341, kEndAngle = 4342 };
    qenSolTwistEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsTwist(const EntData* entity);
    void HandleItem(int32_t, qenEvent*) override {}
};

// Stretches (kind 52): the distance.
class qenSolStretchEditPage : public qenSolValuesEditPage {
public:
    static constexpr int32_t kKindId = 99;
    enum : int32_t { kDistance = 4361 };
    qenSolStretchEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsStretch(const EntData* entity);
    void HandleItem(int32_t, qenEvent*) override {}
};

// Stitched solids (kind 223): the stitch tolerance (a length) and the heal tolerance, which is
// shown and typed as stored.
class qenSolStitchEditPage : public qenSolValuesEditPage {
public:
    static constexpr int32_t kKindId = 84;
    enum : int32_t { kStitchTol = 4000, kHealTol = 4001 };
    qenSolStitchEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    static bool IsStitch(const EntData* entity);
};
