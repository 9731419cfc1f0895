// The Edit Object pages of conics (Rho and end points) and helices (diameter, pitch, length,
// taper angle and handedness).
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;
class qenFloatControl;
class qenCheckBtnControl;

// Conics (type 11): Rho, start and end point.
class qenConicEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 48;
    enum : int32_t {
        kRho = 2100, kStartX = 2101, kStartY = 2102, kStartZ = 2103, kEndX = 2104,
        kEndY = 2105, kEndZ = 2106
    };
    qenConicEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenConicEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditValueField rho_;
    XYZFieldSet start_{0};
    XYZFieldSet end_{0};
};

// Helices (kernel curves, type 16 subtype 10). The number fields collect their own mixed state.
class qenHelixEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 59;
    enum : int32_t {
        kDiameter = 2650, kPitch = 2651, kLength = 2652, kTaper = 2653, kRightHanded = 2655
    };
    qenHelixEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenHelixEditPage() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    qenFloatControl* Number(int32_t id) const;
    qenCheckBtnControl* HandBox() const;

    int16_t hand_ = 0;      // 0 left, 1 right, -1 mixed
    int16_t handFlag_ = 0;  // differs while collecting, unchanged after Apply
};
