// The Edit Object pages of the simple curves: points, lines, circles, arcs and ellipses. Each
// collects the values of every selected curve of its kind, shows the common ones and at Apply
// writes only the fields the user changed, to every listed curve.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"

class qenUserObj;

// One number of a page that is not part of a point: the first curve's value and whether a later
// curve differs. From Load to Apply the flag means mixed; from Apply on it means unchanged.
struct EntEditValueField {
    enum class Kind { Length, Plain, Angle };
    Kind kind = Kind::Length;
    double placeholder = 0.0;   // the value a mixed field holds, so a typed value differs from it
    double tolerance = 1e-8;    // how far two curves' values may differ and still be one value
    double value = 0.0;
    int16_t flag = 0;
    int16_t count = 0;

    void Clear() { value = 0.0, flag = 0, count = 0; }
    void Add(double v);
    // Writes the value (or empties a mixed field) into the control.
    void Show(qenUserObj* control);
    // True when the user typed a new value; value then holds it (a length back in inches).
    bool Read(qenUserObj* control);
};

// Points (type 8, subtypes 0 and 53): position and marker style.
class qenPointEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 11;
    enum : int32_t { kX = 250, kY = 251, kZ = 252, kStyle = 253 };
    qenPointEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenPointEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

    // The drop-down item of a marker style code and back.
    static int16_t StyleItem(uint8_t style);
    static uint8_t StyleOfItem(int16_t item);

private:
    XYZFieldSet position_{0};
    uint8_t style_ = 0;
    int16_t styleFlag_ = 0;
};

// Lines (type 9): length, angle in the work plane, start and end point.
class qenLineEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 12;
    enum : int32_t {
        kLength = 300, kAngle = 301, kStartX = 302, kStartY = 303, kStartZ = 304,
        kEndX = 305, kEndY = 306, kEndZ = 307
    };
    static constexpr double kMixedAngle = 999999.0;
    qenLineEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenLineEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditValueField length_;
    EntEditValueField angle_;
    XYZFieldSet start_{0};
    XYZFieldSet end_{0};
};

// Full circles (type 10, subtypes 1, 2, 3, 7): diameter and centre.
class qenCircleEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 13;
    enum : int32_t { kDiameter = 350, kCenterX = 351, kCenterY = 352, kCenterZ = 353 };
    qenCircleEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenCircleEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditValueField diameter_;
    XYZFieldSet center_{0};
};

// Arcs (type 10, subtypes 4, 5, 6, 8, 9, 10): diameter, start and end angle and point.
class qenArcEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 14;
    enum : int32_t {
        kDiameter = 400, kStartAngle = 401, kStartX = 402, kStartY = 403, kStartZ = 404,
        kEndAngle = 405, kEndX = 406, kEndY = 407, kEndZ = 408
    };
    qenArcEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenArcEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditValueField diameter_;
    EntEditValueField startAngle_;
    EntEditValueField endAngle_;
    XYZFieldSet start_{0};
    XYZFieldSet end_{0};
};

// Ellipses and elliptical arcs (type 13): whole axes, start and end angle, centre.
class qenEllipseEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 15;
    enum : int32_t {
        kMajor = 450, kMinor = 451, kStartAngle = 452, kEndAngle = 453, kCenterX = 454,
        kCenterY = 455, kCenterZ = 456
    };
    qenEllipseEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenEllipseEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditValueField major_;
    EntEditValueField minor_;
    EntEditValueField startAngle_;
    EntEditValueField endAngle_;
    XYZFieldSet center_{0};
};
