// The "View Properties" dialog.
#include "display/views/view_props_dlg.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "display/doc_window.h"
#include "display/views/saved_views.h"
#include "display/views/view_palette.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "input/input_set_kinds.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"

namespace {

// Edits a view's name, camera and perspective, or creates a named view. The camera can be entered
// as coordinates, as two angles or as three rotations; one block of controls, 103 to 120, is
// relabelled and shown in part for each mode. The members hold the exact values, Show writes them
// into fields and remembers the text, and Read takes a field back only when that text has changed.
// Apply and OK both go through Accept, which checks the name, reads the fields and calls
// ApplyToView. A mode change must read the old mode's fields before it shows the new ones.
constexpr const char* kSection = "View Properties";
constexpr const char* kCreateByKey = "CreateBy";
constexpr uint32_t kTitleView = 2539, kTitleNewView = 2550, kNameGroup = 2551,
                   kCameraGroup = 2552, kPerspectiveText = 5097, kDistanceText = 5098,
                   kOkText = 128, kCancelText = 129, kApplyText = 2159;
constexpr uint32_t kNoNameText = 3018, kNameTakenText = 3019, kMessageTitle = 809;
constexpr uint32_t kCreateByTexts[3] = {2559, 2560, 2561};
constexpr int32_t kFirstCameraControl = 103, kLastCameraControl = 120;
constexpr size_t kNameChars = 254;
constexpr size_t kCreateByChars = 64;

// Set by the constructor and cleared by the destructor, so it is valid only while a dialog exists.
qenViewPropsDlgC* gCurrentDlg = nullptr;
bool gAccepting = false;  // an Accept is running

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool Pushed(const qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }

// Compares byte by byte; the casts to unsigned char are needed because std::tolower is undefined
// for negative char values.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A null base name counts as empty and gives "-1" as the first candidate.
std::string ViewPropsDlg_MakeUniqueName(const char* baseName) {
    std::string base = baseName ? baseName : "";
    // Drops an earlier number so that suffixes do not pile up: from "Front-3" the base is "Front"
    // and the first name tried is "Front-1". "Front-" and "Front-Left" keep their hyphen part,
    // because no digit follows it.
    const size_t dash = base.rfind('-');
    if (dash != std::string::npos && dash + 1 < base.size() &&
        std::isdigit(static_cast<unsigned char>(base[dash + 1])))
        base.resize(dash);
    for (int n = 1;; ++n) {
        const std::string name = base + "-" + std::to_string(n);
        if (!View_FindSavedViewByName(name.c_str()))
            return name;
    }
}

// A null view gives the title for a new view. The controls are created here, but the name and the
// mode fields are filled only when the dialog reports that it is shown.
qenViewPropsDlgC::qenViewPropsDlgC(ViewClass* view, int16_t newView, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(view ? kTitleView : kTitleNewView).c_str(),
                R(50, 50, 456, 250), kDlgModal, flags, kSection),
      view_(view),
      newView_(newView) {
    // Starting values: the view's, or the current view's for a new one.
    const ViewClass* from = view ? view : gCurrentView;
    if (from) {
        perspective_ = from->IsPerspective();
        distance_ = from->GetPerspectiveDistance();
        eye_ = from->eyePt;
        ref_ = from->refPt;
        up_ = from->upPt;
        DirectionToAngles(eye_, &azimuth_, &elevation_);
        // A new view starts with a free name built on the current view's; an existing one keeps
        // its own.
        name_ = IsNewView() ? ViewPropsDlg_MakeUniqueName(from->name.c_str()) : from->name;
    }

    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(kNameGroup).c_str(), R(3, 3, 321, 46)));
    auto* name = new qenEditControl(this, kViewPropsName, 0, "", R(9, 19, 315, 40));
    name->LimitText(static_cast<int32_t>(kNameChars));
    AddControl(name);
    AddControl(
        new qenGroupControl(this, 0, 0, Menu_Text(kCameraGroup).c_str(), R(3, 49, 321, 166)));
    createBy_ = new qenDropDownControl(this, kViewPropsCreateBy, 0, R(9, 65, 315, 265), nullptr, 0, 0);
    AddControl(createBy_);
    for (uint32_t text : kCreateByTexts)
        createBy_->Add(Menu_Text(text).c_str());
    // Three columns of label and field: 103-108, 109-114, 115-120.
    const int left[3] = {9, 106, 203}, labelRight[3] = {46, 143, 255};
    const int fieldLeft[3] = {49, 146, 258}, fieldRight[3] = {103, 200, 312};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            // Labels get the odd numbers and their fields the next even one. Column 1, row 2 gives
            // label 103 + 6 + 4 = 113 and field 114, at top 94 + 48 = 142. Show, Read and the
            // input sets rely on this numbering.
            const int32_t label = kFirstCameraControl + column * 6 + row * 2;
            const int top = 94 + row * 24;
            AddControl(new qenTextControl(this, label, 0, "",
                                          R(left[column], top, labelRight[column], top + 13)));
            AddControl(new qenFloatControl(this, label + 1, 0, 0.0,
                                           R(fieldLeft[column], top - 3, fieldRight[column], top + 18)));
        }
    perspectiveBox_ = new qenCheckBtnControl(this, kViewPropsPerspective, 0,
                                             Menu_Text(kPerspectiveText).c_str(), R(42, 175, 132, 188));
    AddControl(perspectiveBox_);
    perspectiveBox_->SetCheck(perspective_);
    AddControl(new qenTextControl(this, kViewPropsDistanceLabel, 0,
                                  Menu_Text(kDistanceText).c_str(), R(136, 175, 217, 188)));
    distanceField_ = new qenFloatControl(this, kViewPropsDistance, 0, 0.0, R(220, 172, 285, 193));
    AddControl(distanceField_);
    // Going through Show records the displayed text, so an untouched distance is not read back
    // rounded.
    Show(kViewPropsDistance, distance_, true);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(), R(333, 9, 403, 32)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(333, 37, 403, 60)));
    AddControl(new qenPushBtnControl(this, kIdApply, 0, Menu_Text(kApplyText).c_str(),
                                     R(333, 80, 403, 103)));

    // The sets tie the label and field pairs together: eye, reference point, up direction. The
    // fourth has no controls and is the active one in the angle and rotation modes.
    eyeSet_ = new qenInputSetXYZ(this, 1, 0, 103, 104, 105, 106, 107, 108);
    refSet_ = new qenInputSetXYZ(this, 2, 0, 109, 110, 111, 112, 113, 114);
    upSet_ = new qenInputSetVector(this, 3, 0, 115, 116, 117, 118, 119, 120);
    plainSet_ = new qenInputSet(this, 4, 0, 0, "");
    for (qenInputSet* set : {static_cast<qenInputSet*>(eyeSet_), static_cast<qenInputSet*>(refSet_),
                             static_cast<qenInputSet*>(upSet_), plainSet_})
        AddInputSet(set, 0);

    // A standard view is only shown: its camera stays, its perspective can change.
    if (!IsNewView() && view_ && !view_->IsSubType(VIEW_SUBTYPE_NAMED)) {
        DisableItem(kViewPropsCreateBy);
        DisableItem(kViewPropsName);
        for (int32_t id = kFirstCameraControl; id <= kLastCameraControl; ++id)
            DisableItem(id);
        for (qenInputSet* set : {static_cast<qenInputSet*>(eyeSet_),
                                 static_cast<qenInputSet*>(refSet_),
                                 static_cast<qenInputSet*>(upSet_), plainSet_})
            set->enabled = 0;
    }
    LoadPlacement(268435456u, nullptr);
    gCurrentDlg = this;
}

// The four input sets are deleted here, so the dialog keeps their ownership even after
// AddInputSet.
qenViewPropsDlgC::~qenViewPropsDlgC() {
    if (gCurrentDlg == this)
        gCurrentDlg = nullptr;
    SavePlacement();
    delete eyeSet_;
    delete refSet_;
    delete upSet_;
    delete plainSet_;
}

void qenViewPropsDlgC::SetLabel(int32_t id, uint32_t text) {
    SetItemText(id, Menu_Text(text).c_str());
}

// Lengths are converted from inches to document units for display; angles and the up direction
// pass through unchanged. An unknown control number is ignored.
void qenViewPropsDlgC::Show(int32_t id, double value, bool length) {
    auto* field = dynamic_cast<qenFloatControl*>(FindControl(id));
    if (!field)
        return;
    field->LoadValue(length ? InchesToUnits(value, -1) : value);
    // The text is read back from the control, since its own formatting decides what Read will
    // later find there.
    char text[128] = {};
    GetItemText(id, text, static_cast<int16_t>(sizeof text));
    shown_[id] = text;
}

// Leaves *value alone when the text is unchanged, cannot be read as a number or is not finite. A
// value of 1/3 shown with few decimals therefore survives any number of Apply clicks without
// taking on the rounded figure.
void qenViewPropsDlgC::Read(int32_t id, double* value, bool length) {
    char text[128] = {};
    GetItemText(id, text, static_cast<int16_t>(sizeof text));
    const auto it = shown_.find(id);
    if (it != shown_.end() && it->second == text)
        return;  // as shown: the exact value stays
    double typed = 0.0;
    if (GetItemDouble(id, &typed) && std::isfinite(typed))
        *value = length ? UnitsToInches(typed, -1) : typed;
}

void qenViewPropsDlgC::ShowCoordinates() {
    const Pt3D* points[3] = {&eye_, &ref_, &up_};
    for (int column = 0; column < 3; ++column) {
        const double values[3] = {points[column]->x, points[column]->y, points[column]->z};
        // Columns 0 and 1 are points and are shown as lengths; column 2 is the up direction, which
        // has no unit. ReadFields must make the same distinction.
        for (int row = 0; row < 3; ++row)
            Show(kFirstCameraControl + column * 6 + row * 2 + 1, values[row], column < 2);
    }
}

// Also runs once when the dialog is shown, through RestoreCreateBy. A missing or invalid selection
// counts as the first entry.
void qenViewPropsDlgC::SetCreateByMode() {
    int16_t index = 0;
    if (!createBy_ || !createBy_->GetSelectedIndex(&index, nullptr, 0) || index < 0 || index > 2)
        index = 0;
    // Must come before mode_ changes: the fields still belong to the old mode, and reading them
    // under the new one would put, say, an angle into a coordinate.
    ReadFields();
    // List entries 0, 1 and 2 become modes 2, 3 and 4.
    mode_ = static_cast<int16_t>(index + 2);
    const bool userView = IsNewView() || !view_ || view_->IsSubType(VIEW_SUBTYPE_NAMED);
    // For a standard view the sets stay disabled as the constructor left them; enabling one here
    // would reopen a camera that must not change.
    if (userView) {
        eyeSet_->enabled = mode_ == kViewPropsByCoordinates ? 1 : 0;
        refSet_->enabled = upSet_->enabled = eyeSet_->enabled;
        plainSet_->enabled = mode_ == kViewPropsByCoordinates ? 0 : 1;
        SetActiveInputSet(mode_ == kViewPropsByCoordinates ? static_cast<qenInputSet*>(eyeSet_)
                                                           : plainSet_);
    }
    // Shows or hides a run of controls, both ends included.
    auto show = [this](int32_t first, int32_t last, int16_t on) {
        for (int32_t id = first; id <= last; ++id)
            ShowItem(id, on);
    };
    switch (mode_) {
    case kViewPropsByCoordinates: {
        const uint32_t labels[9] = {2553, 2554, 2555, 2556, 2557, 2558, 3228, 3229, 3230};
        for (int i = 0; i < 9; ++i)
            SetLabel(kFirstCameraControl + 2 * i, labels[i]);
        ShowCoordinates();
        show(103, 120, 1);
        break;
    }
    case kViewPropsByAngles:
        SetLabel(103, 2562);
        SetLabel(109, 2563);
        Show(104, azimuth_, false);
        Show(110, elevation_, false);
        // Everything is hidden first and the needed pairs shown after, so nothing remains from the
        // previous mode. Here only 103, 104, 109 and 110 stay visible.
        show(103, 120, 0);
        show(103, 104, 1);
        show(109, 110, 1);
        break;
    case kViewPropsByRotation: {
        const double angles[3] = {rotation_.x, rotation_.y, rotation_.z};
        for (int i = 0; i < 3; ++i) {
            SetLabel(103 + 2 * i, static_cast<uint32_t>(2564 + i));
            Show(104 + 2 * i, angles[i], false);
        }
        // Rotation uses just the first column, 103 to 108.
        show(103, 120, 0);
        show(103, 108, 1);
        break;
    }
    default: break;
    }
}

// Works on the fields of the present mode_, so it must run while they still show that mode's
// values.
void qenViewPropsDlgC::ReadFields() {
    switch (mode_) {
    case kViewPropsByCoordinates: {
        Pt3D* points[3] = {&eye_, &ref_, &up_};
        for (int column = 0; column < 3; ++column) {
            double* values[3] = {&points[column]->x, &points[column]->y, &points[column]->z};
            for (int row = 0; row < 3; ++row)
                Read(kFirstCameraControl + column * 6 + row * 2 + 1, values[row], column < 2);
        }
        break;
    }
    case kViewPropsByAngles:
        Read(104, &azimuth_, false);
        Read(110, &elevation_, false);
        break;
    // The typed angles go into rotation_ before the fields return to 0. ApplyToView uses them and
    // clears them, while a mere mode change keeps them to be shown again.
    case kViewPropsByRotation:
        Read(104, &rotation_.x, false);
        Read(106, &rotation_.y, false);
        Read(108, &rotation_.z, false);
        // Every Apply turns from the view's present orientation.
        for (int32_t id : {104, 106, 108})
            Show(id, 0.0, false);
        break;
    default: break;
    }
}

// Answers false, with the view untouched, when the name is empty or taken or when another Accept
// is still running. Nothing is stored in the members until both name checks have passed.
bool qenViewPropsDlgC::Accept() {
    if (gAccepting)
        return false;
    // The destructor clears the flag on each way out, including the early returns after a message
    // box.
    struct Busy {
        Busy() { gAccepting = true; }
        ~Busy() { gAccepting = false; }
    } busy;
    char text[kNameChars + 1] = {};
    GetItemText(kViewPropsName, text, static_cast<int16_t>(sizeof text));
    const std::string name = text;
    if (name.empty()) {
        MessageBox(1, Menu_Text(kNoNameText).c_str(), Menu_Text(kMessageTitle).c_str());
        return false;
    }
    // An existing view that keeps its name, even with different capitals, skips the lookup;
    // otherwise it could be reported as clashing with itself.
    const bool renamed = !view_ || !SameNameIgnoringCase(name, view_->name);
    if ((IsNewView() || renamed) && View_FindSavedViewByName(name.c_str())) {
        MessageBox(1, Menu_Text(kNameTakenText).c_str(), Menu_Text(kMessageTitle).c_str());
        return false;
    }
    name_ = name;
    perspective_ = perspectiveBox_ && perspectiveBox_->IsChecked() ? 1 : 0;
    double distance = distance_;
    Read(kViewPropsDistance, &distance, true);
    // Zero keeps the earlier distance and a minus sign is dropped: -20 is stored as 20.
    if (distance != 0.0)
        distance_ = std::fabs(distance);
    ReadFields();
    ApplyToView();
    SaveCreateBy();
    if (gDocument && gDocument->activeDrawingView)
        gDocument->activeDrawingView->Changed();
    return true;
}

// Works out eye, reference point and up direction for the mode, gives them to the view and reads
// back what the view then holds. With no view_ it starts from gCurrentView and makes a new named
// view.
void qenViewPropsDlgC::ApplyToView() {
    ViewClass* v = view_ ? view_ : gCurrentView;
    if (!v)
        return;
    Pt3D eye = eye_, ref = ref_, up = up_;
    // A standard view skips the mode calculations, and its own camera is put back in further down,
    // so only its perspective values can differ.
    const bool onlyShown = view_ && !IsNewView() && !view_->IsSubType(VIEW_SUBTYPE_NAMED);
    switch (onlyShown ? kViewPropsByCoordinates : mode_) {
    case kViewPropsByCoordinates: break;
    case kViewPropsByAngles: {
        // The two angles give only a direction, so the view's present eye distance is kept: eye
        // (0, 0, 5) and reference (0, 0, 1) give 4. The new camera looks at the origin.
        const double d = (v->eyePt - v->refPt).Length();
        eye = AnglesToDirection(azimuth_, elevation_) * d;
        ref = Pt3D(0, 0, 0);
        Pt3D x, y;
        MakeFrameFromNormal(eye, &x, &y);
        // Two angles leave the roll about the line of sight open; the y axis of the frame built on
        // that line settles it.
        up = y;
        break;
    }
    case kViewPropsByRotation: {
        // X, then Y, then Z, each by its negated angle about the world axis through the
        // reference point, composed into one turn.
        eye = v->eyePt;
        up = v->upPt;
        ref = v->refPt;
        Matrix3D turn;
        turn.Identity();
        const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        const double angles[3] = {rotation_.x, rotation_.y, rotation_.z};
        for (int i = 0; i < 3; ++i) {
            // An axis with angle 0 adds no turn, so its step is left out.
            if (angles[i] == 0.0)
                continue;
            Matrix3D step;
            MakeAxisRotation(&ref, axes[i], -angles[i], &step);
            turn = Matrix3DMultiply(&turn, &step);
        }
        TransformPoints(1, &eye, &turn);
        // The up direction turns with the camera: as a vector, about the origin.
        Pt3D tip = ref + up;
        TransformPoints(1, &tip, &turn);
        // Turning the tip and subtracting the reference point leaves just the turned direction,
        // because ref lies on the axes and does not move.
        up = tip - ref;
        // Cleared once used, or the next Apply would turn the view by the same angles again.
        rotation_ = Pt3D(0, 0, 0);
        break;
    }
    default: return;
    }
    // Copied before a new view can become current, since v may be gCurrentView; the new view is
    // fitted to this same box.
    const Pt3D lo = v->viewMin, hi = v->viewMax;
    if (onlyShown) {
        eye = v->eyePt;  // a standard view keeps its camera
        ref = v->refPt;
        up = v->upPt;
    }
    if (view_) {
        view_->name = name_;
        view_->SetCamera(eye, ref, up);
        UpdateViewsMenu();
        view_->SetPerspectiveDistance(distance_);
        view_->SetPerspective(perspective_);
        // Only the current view is on screen, so only then is it activated again under its new
        // name and drawn. Other views are just updated.
        if (view_ == gCurrentView) {
            ActivateSavedView(2, 0, name_.c_str());
            if (gAppContext && gAppContext->activeWindow >= 0)
                W2D_SelectWindow(gAppContext->activeWindow);
            ViewClass::DrawView(gCurrentView);
        }
    } else {
        if (!View_CreateNamedView(eye, ref, up, VIEW_SUBTYPE_NAMED, name_.c_str()) || !gCurrentView)
            return;
        // Gives the new view the box of the view it was made from, so the model keeps a comparable
        // size on screen.
        gCurrentView->FitWindowToBox(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, 0);
        gCurrentView->SetPerspectiveDistance(distance_);
        gCurrentView->SetPerspective(perspective_);
        if (gAppContext && gAppContext->activeWindow >= 0)
            W2D_SelectWindow(gAppContext->activeWindow);
        ViewClass::DrawView(gCurrentView);
        ViewPalette_UpdateMarks();
        // From now on the dialog edits the view it made.
        view_ = gCurrentView;
        newView_ = 0;
        SetText(Menu_Text(kTitleView).c_str());
    }
    // From here view_ is set on both paths. Reading the camera back keeps the members and the
    // angles in step with the view, whichever mode produced it.
    eye_ = view_->eyePt;
    ref_ = view_->refPt;
    up_ = view_->upPt;
    DirectionToAngles(eye_, &azimuth_, &elevation_);
    DrawWindow* window = nullptr;
    if (gAppContext && FindWindowById(gAppContext->activeWindow, &window) && window)
        DrawWindow_StoreDocumentState(window);
    UpdateAllExtents(1);
}

void qenViewPropsDlgC::SaveCreateBy() {
    std::string text;
    if (!createBy_ || !createBy_->GetSelectedText(&text))
        return;
    // Keeps the saved text within the buffer of RestoreCreateBy, which holds 64 characters and the
    // terminator.
    if (text.size() > kCreateByChars)
        text.resize(kCreateByChars);
    IniFile ini(std::string(GetIniFileName(nullptr, 0)), true);
    ini.SetString(kSection, kCreateByKey, text.c_str());
}

// The choice is saved as text and not as a number, so a missing key or a text that matches no
// entry falls back to entry 0.
void qenViewPropsDlgC::RestoreCreateBy() {
    char text[kCreateByChars + 1] = {};
    {
        IniFile ini(std::string(GetIniFileName(nullptr, 0)), false);
        ini.GetString(kSection, kCreateByKey, "", text, static_cast<int32_t>(sizeof text));
    }
    int16_t index = 0;
    int16_t count = 0;
    if (createBy_ && createBy_->GetItemCount(&count))
        for (int16_t i = 0; i < count; ++i) {
            std::string item;
            if (createBy_->GetItemText(i, &item) && item == text)
                index = i;
        }
    if (createBy_)
        createBy_->SetSelection(index);
    // Called directly, so the fields are set up whether or not SetSelection raises a selection
    // event.
    SetCreateByMode();
}

// The shown event fills in the name and the saved mode; after that only mode changes, distance
// edits and the three buttons matter here.
void qenViewPropsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        SetItemText(kViewPropsName, name_.c_str());
        RestoreCreateBy();
        return;
    }
    if (id == kViewPropsCreateBy && event->reason == kEvSelChange) {
        SetCreateByMode();
        return;
    }
    if (id == kViewPropsDistance && event->group == kEvGroupEdit && event->reason == kEvTextChange) {
        event->handled = 1;  // taken at the next Apply or OK
        return;
    }
    if (!Pushed(event))
        return;
    if (id == kIdApply) {
        Accept();
        event->handled = 1;
    } else if (id == kIdOk) {
        // A refused name keeps the dialog open so that it can be corrected.
        if (Accept())
            End(1);
        event->handled = 1;
    } else if (id == kIdCancel) {
        // Cancel only closes the dialog; changes already made with Apply stay in the view.
        End(0);
        event->handled = 1;
    }
}

qenViewPropsDlgC* ViewPropsDlg_Current() { return gCurrentDlg; }

// Answers 1 only when the dialog was closed with OK. A dialog without a window gives 0, and so
// does Cancel, even after an Apply.
int16_t ViewPropsDlg_Run(int16_t newView, ViewClass* view) {
    qenViewPropsDlgC dlg(view, newView, 1);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}
