// The "View Properties" dialog: the name, the camera (eye, reference point and up direction
// typed as coordinates, as azimuth and elevation, or as rotations about the model axes) and the
// perspective of a saved view, or a new saved view made from the current one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

class ViewClass;
class qenCheckBtnControl;
class qenDropDownControl;
class qenFloatControl;
class qenInputSet;
class qenInputSetVector;
class qenInputSetXYZ;

// Control ids.
enum : int32_t {
    kViewPropsName = 101, kViewPropsCreateBy = 102,
    kViewPropsEyeXLabel = 103, kViewPropsEyeX = 104, kViewPropsEyeY = 106, kViewPropsEyeZ = 108,
    kViewPropsRefXLabel = 109, kViewPropsRefX = 110, kViewPropsRefY = 112, kViewPropsRefZ = 114,
    kViewPropsUpXLabel = 115, kViewPropsUpX = 116, kViewPropsUpY = 118, kViewPropsUpZ = 120,
    kViewPropsPerspective = 123, kViewPropsDistanceLabel = 124, kViewPropsDistance = 125
};

// The ways of entry (the drop-down's item index + 2).
enum : int16_t { kViewPropsByCoordinates = 2, kViewPropsByAngles = 3, kViewPropsByRotation = 4 };

class qenViewPropsDlgC : public qenDialog {
public:
    // view: the view edited, or null for a new view made from the current one. newView: the
    // dialog makes a new view on its first Apply or OK.
    qenViewPropsDlgC(ViewClass* view, int16_t newView, uint32_t flags);
    ~qenViewPropsDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

    bool IsNewView() const { return newView_ != 0 || view_ == nullptr; }
    // The way of entry from the drop-down: the fields of the old way are read first.
    void SetCreateByMode();
    void ReadFields();
    // Apply (and the first step of OK): checks the name, takes the fields and the perspective
    // and changes or makes the view; false with nothing changed.
    bool Accept();
    void ApplyToView();
    void SaveCreateBy();
    void RestoreCreateBy();

    int16_t Mode() const { return mode_; }
    ViewClass* View() const { return view_; }

private:
    void ShowCoordinates();
    void SetLabel(int32_t id, uint32_t text);
    // A value into its field (a length from inches into the document's unit), remembering
    // the text shown; a field still showing that text keeps the exact value when read.
    void Show(int32_t id, double value, bool length);
    void Read(int32_t id, double* value, bool length);

    ViewClass* view_ = nullptr;
    int16_t newView_ = 0;
    std::string name_;
    Pt3D eye_, ref_, up_;
    double azimuth_ = 0.0, elevation_ = 0.0;
    Pt3D rotation_;  // degrees about model X, Y and Z
    int16_t perspective_ = 0;
    double distance_ = 100.0;
    int16_t mode_ = 1;
    qenDropDownControl* createBy_ = nullptr;
    qenCheckBtnControl* perspectiveBox_ = nullptr;
    qenFloatControl* distanceField_ = nullptr;
    qenInputSetXYZ* eyeSet_ = nullptr;
    qenInputSetXYZ* refSet_ = nullptr;
    qenInputSetVector* upSet_ = nullptr;
    qenInputSet* plainSet_ = nullptr;
    std::map<int32_t, std::string> shown_;
};

// Runs the dialog for a view (null: a new view from the current one) with the new-view flag;
// 1 after OK, 0 after Cancel or closing.
int16_t ViewPropsDlg_Run(int16_t newView, ViewClass* view);
// The proposed name of a new view: the base name without a trailing "-<digit>..." part, then
// "-1", "-2" ... up to the first that no saved view has.
std::string ViewPropsDlg_MakeUniqueName(const char* baseName);
// The dialog while it runs (tests); null otherwise.
qenViewPropsDlgC* ViewPropsDlg_Current();
