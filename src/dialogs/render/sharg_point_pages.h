// The point, bounds and vector pages of the render material dialog: three number fields per
// three-component value, grouped in input sets so that a point can also be clicked in a view.
// Points are lengths shown in the document's unit; bounds and vectors are shown as stored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/render/sharg_pages.h"
#include "math/pt3d.h"

class qenInputSetXYZ;
class qenInputSetVector;

// "[x, y, z]" of the three coordinates, each a real bound of at most 15 characters.
std::string FormatPointBound(const Pt3D& point, const int16_t* open);
// "lower to upper" of two point bounds, bounded to 255 characters.
std::string FormatPointRange(const Pt3D& lower, const int16_t* lowerOpen, const Pt3D& upper,
                             const int16_t* upperOpen);

// Three fields of one value. What a field shows is kept with the exact number it stands for,
// so that reading back a field the user did not touch gives the stored value, not its rounded
// text.
class ShArgTriple {
public:
    void Bind(qenDialog* owner, const int32_t* fieldIds);
    // Writes the value into the fields (through `show`) and notes what each field shows.
    template <typename Show>
    void Shown(const Pt3D& value, Show show);
    // The value with every field that reads and was changed since it was shown taken from its
    // text; the others keep their component.
    Pt3D Read(const Pt3D& held) const;

private:
    qenDialog* owner_ = nullptr;
    std::array<int32_t, 3> ids_{};
    std::array<std::string, 3> texts_;
};

class PointCtlPage : public ShArgCtlPage {
public:
    enum : int32_t {
        kXLabel = 135, kXField = 136, kYLabel = 137, kYField = 138, kZLabel = 139, kZField = 140
    };
    PointCtlPage(ShArgPageHost* owner, int32_t flags);
    ~PointCtlPage() override;
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    // In the document's unit.
    const Pt3D& GetPoint() const { return point_; }
    qenInputSetXYZ* InputSet() const { return set_.get(); }

private:
    Pt3D point_;
    ShArgTriple fields_;
    std::unique_ptr<qenInputSetXYZ> set_;
};

class BoundsCtlPage : public ShArgCtlPage {
public:
    enum : int32_t {
        kX1Label = 250, kX1Field = 251, kY1Label = 252, kY1Field = 253, kZ1Label = 254, kZ1Field = 255,
        kX2Label = 256, kX2Field = 257, kY2Label = 258, kY2Field = 259, kZ2Label = 260, kZ2Field = 261
    };
    BoundsCtlPage(ShArgPageHost* owner, int32_t flags);
    ~BoundsCtlPage() override;
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    const Pt3D& GetLow() const { return low_; }
    const Pt3D& GetHigh() const { return high_; }
    qenInputSetXYZ* InputSet(int corner) const { return corner == 0 ? low_set_.get() : high_set_.get(); }

private:
    Pt3D low_, high_;
    ShArgTriple lowFields_, highFields_;
    std::unique_ptr<qenInputSetXYZ> low_set_, high_set_;
};

class VectorCtlPage : public ShArgCtlPage {
public:
    enum : int32_t {
        kXLabel = 141, kXField = 142, kYLabel = 143, kYField = 144, kZLabel = 145, kZField = 146
    };
    VectorCtlPage(ShArgPageHost* owner, int32_t flags);
    ~VectorCtlPage() override;
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    const Pt3D& GetVector() const { return vector_; }
    qenInputSetVector* InputSet() const { return set_.get(); }

private:
    Pt3D vector_{0, 0, 1};
    ShArgTriple fields_;
    std::unique_ptr<qenInputSetVector> set_;
};
