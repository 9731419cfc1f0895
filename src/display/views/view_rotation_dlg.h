// The "View Rotation Options" dialog of the view-rotation panel: the rotation kind (the
// model's axes or the view's), the step angle, and the centre of rotation: a point typed or
// clicked in a view, or the centre of the model's extents.
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

class qenInputSet;
class qenInputSetXYZ;
class qenRadioBtnControl;

class qenViewRotationDlgC : public qenDialog {
public:
    enum : int32_t {
        kKindModel = 102, kKindView = 103, kStepGroup = 104, kStepField = 105,
        kCentrePoint = 106, kCentreModel = 107, kXLabel = 108, kXField = 109, kYLabel = 110,
        kYField = 111, kZLabel = 112, kZField = 113
    };

    // rotationKind: 1 the model's axes, 2 the view's; centreMode: 1 the point, 2 the centre of
    // the model; centre in inches; step in degrees; style 1 (the trackball: only the centre can
    // change) or 2 (the direction buttons); flags the dialog flags (1 modal).
    qenViewRotationDlgC(int16_t rotationKind, int16_t centreMode, const Pt3D& centre,
                        double stepAngle, int16_t style, uint32_t flags);
    ~qenViewRotationDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;
    // The labels, the centre fields and the active input set by the centre mode.
    void UpdateCenterFields();

    // The values after OK: the centre in the document's unit.
    int16_t rotationKind;
    int16_t centreMode;
    Pt3D centre;
    double stepAngle;
    int16_t style;

private:
    void OnShow();
    void OnOk();
    void Check(int32_t on, int32_t off);

    qenRadioBtnControl* radios_[4] = {};
    qenInputSetXYZ* xyzSet_ = nullptr;
    qenInputSet* plainSet_ = nullptr;
};
