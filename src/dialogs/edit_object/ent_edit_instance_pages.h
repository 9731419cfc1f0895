// The Edit Object pages of transformed copies: the translation, rotation, scale or mirror that
// a copy's link to its source stores. A page applies to one copy of its transform kind alone;
// Apply stores the edited transform on the link and the palette's regeneration rebuilds the
// copy from its source.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"
#include "math/matrix3d.h"

class qenFloatControl;

// What the four pages share: which entity is a copy of the page's kind, the working copy of
// its stored transform, and the one-copy rule.
class qenInstEditPage : public qenEntEditCtlPage {
public:
    qenInstEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title, int32_t flags,
                    int16_t matrixKind);
    ~qenInstEditPage() override;
    // Offers the entity the item stands for (a picked face: its solid).
    int16_t CanEdit(SelectSet* selection, int32_t index) override;
    // Takes a first transformed copy whose stored transform is of the page's kind; anything
    // else, a second entity too, makes the page inapplicable.
    int16_t Accept(EntData* entity) override;
    // The base Load; true only with one copy listed.
    int16_t Load() override;
    void Reset() override;

    const Matrix3D& WorkingMatrix() const { return matrix_; }

protected:
    // Fills the fields from the working matrix and the copy.
    virtual void Fill(EntData* copy) = 0;
    // The one listed copy, or null.
    EntData* Copy();
    qenFloatControl* Number(int32_t id) const;
    // Adds the label and field rows, created hidden.
    struct Row {
        int32_t labelId;
        uint32_t text;
        Rect16 label;
        int32_t fieldId;
        Rect16 field;
    };
    void AddRows(const Row* rows, int32_t count, int32_t angleField);
    // Shows the value as the field's first value, a length in the document's unit.
    void ShowLength(int32_t id, double inches);
    void ShowPlain(int32_t id, double value);
    // Each changed field of the three replaces its component of the point (typed in the
    // document's unit); true when any changed.
    bool ReadPoint(const int32_t ids[3], Pt3D* point) const;
    // The message that refuses the typed values.
    void RefuseInput();

    Matrix3D matrix_;

private:
    int16_t matrixKind_;
};

// Translated copies: the translation vector.
class qenInstTransEditPage : public qenInstEditPage {
public:
    static constexpr int32_t kKindId = 49;
    enum : int32_t { kX = 2151, kY = 2153, kZ = 2155 };
    qenInstTransEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenInstTransEditPage() override;
    void Apply() override;

protected:
    void Fill(EntData* copy) override;
};

// Rotated copies: the angle, a point of the axis and its direction.
class qenInstRotateEditPage : public qenInstEditPage {
public:
    static constexpr int32_t kKindId = 52;
    enum : int32_t {
        kAngle = 2301, kPointX = 2303, kPointY = 2305, kPointZ = 2307, kAxisX = 2309,
        kAxisY = 2311, kAxisZ = 2313
    };
    qenInstRotateEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenInstRotateEditPage() override;
    void Apply() override;

protected:
    void Fill(EntData* copy) override;
};

// Scaled copies: one factor for a uniform copy, three otherwise, and the centre of scaling.
class qenInstScaleEditPage : public qenInstEditPage {
public:
    static constexpr int32_t kKindId = 50;
    enum : int32_t {
        kFactorLabel = 2200, kX = 2201, kYLabel = 2202, kY = 2203, kZLabel = 2204, kZ = 2205,
        kOriginX = 2207, kOriginY = 2209, kOriginZ = 2211
    };
    qenInstScaleEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenInstScaleEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    void Apply() override;

    int16_t Uniform() const { return uniform_; }

protected:
    void Fill(EntData* copy) override;

private:
    int16_t uniform_ = 1;
    // A stored factor of 0 (a damaged record) cannot be edited: dividing by it has no answer.
    bool degenerate_ = false;
};

// Mirrored copies: a point of the mirror plane and its normal.
class qenInstMirrorEditPage : public qenInstEditPage {
public:
    static constexpr int32_t kKindId = 51;
    enum : int32_t {
        kPointX = 2251, kPointY = 2253, kPointZ = 2255, kNormalX = 2257, kNormalY = 2259,
        kNormalZ = 2261
    };
    qenInstMirrorEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenInstMirrorEditPage() override;
    void Apply() override;

protected:
    void Fill(EntData* copy) override;
};

// The transforms the pages build: a scale by three factors about a centre, a mirror in the
// plane through a point with a unit normal (both with their type code and descriptor).
Matrix3D InstEdit_ScaleAbout(const Pt3D& centre, double sx, double sy, double sz);
Matrix3D InstEdit_MirrorIn(const Pt3D& point, Pt3D normal);
