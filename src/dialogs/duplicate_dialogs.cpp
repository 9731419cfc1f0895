// The dialogs of the duplicating XForm commands: their fields, remembered values and checks.
#include "dialogs/duplicate_dialogs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/ent_data.h"
#include "document/selection/select_set.h"
#include "shell/message_box.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "workplane/cp_class.h"

namespace {

constexpr int16_t kRowHeight = 26;
constexpr int16_t kTop = 10;
constexpr int16_t kWidth = 320;
constexpr int16_t kFieldLeft = 112;
constexpr int16_t kFieldWidth = 62;
constexpr int16_t kFieldStep = 66;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kOkText = 128, kCancelText = 129;
constexpr uint32_t kOutsidePlaneText = 2996, kOutsidePlaneCaption = 2388;
constexpr const char* kNegativeCount = "A number of copies must be a whole number of 0 or more.";
constexpr const char* kNoRings = "The number of rings must be a whole number of 1 or more.";
constexpr const char* kNotNumber = "Every field must hold a number.";

std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

int16_t RowTop(int16_t row) { return static_cast<int16_t>(kTop + row * kRowHeight); }

double Clamp360(double a) { return std::clamp(a, -360.0, 360.0); }

// Reads a whole number of the text, locale-free; false for anything else.
bool ParseWhole(const char* text, int32_t* value) {
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    int32_t v = 0;
    const auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    *value = v;
    return true;
}

bool ParseNumber(const char* text, double* value) {
    while (*text == ' ' || *text == '+')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    double v = 0;
    const auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

std::string Format(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

int16_t Unit() { return GetCurrentUnit(); }

}  // namespace

double DupDialog_StepAngle(double angle, bool asTotal, int32_t n) {
    if (asTotal && n > 1)
        return std::fabs(angle) == 360.0 ? angle / n : angle / (n - 1);
    return angle;
}

double DupDialog_TotalAngle(double angle, bool asTotal, int32_t n) {
    if (!asTotal && n > 0)
        return (n - 1) * angle;
    return angle;
}

// ---- the common part ------------------------------------------------------------------------

qenDupDlgBaseC::qenDupDlgBaseC(const char* title, const char* section, int16_t rows,
                               uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, title,
                Rect16{0, 0, kWidth, static_cast<int16_t>(RowTop(rows) + kTop)},
                flags | style, 0, section),
      section_(section) {}

qenDupDlgBaseC::~qenDupDlgBaseC() = default;

std::string qenDupDlgBaseC::IniPath() { return GetIniFileName(nullptr, 0); }

void qenDupDlgBaseC::AddLabel(int16_t row, uint32_t textId, const char* literal) {
    const int16_t top = RowTop(row);
    AddControl(new qenTextControl(this, 1000 + row, 0,
                                  literal ? literal : Text(textId).c_str(),
                                  Rect16{8, static_cast<int16_t>(top + 4),
                                         static_cast<int16_t>(kFieldLeft - 4),
                                         static_cast<int16_t>(top + 20)}));
}

void qenDupDlgBaseC::AddField(int32_t id, int16_t row, int16_t column) {
    const int16_t left = static_cast<int16_t>(kFieldLeft + column * kFieldStep);
    const int16_t top = RowTop(row);
    AddControl(new qenEditControl(this, id, kTabStop, "",
                                  Rect16{left, top, static_cast<int16_t>(left + kFieldWidth),
                                         static_cast<int16_t>(top + 22)}));
}

void qenDupDlgBaseC::AddCheck(int32_t id, int16_t row, uint32_t textId, const char* literal) {
    const int16_t top = RowTop(row);
    AddControl(new qenCheckBtnControl(this, id, kTabStop,
                                      literal ? literal : Text(textId).c_str(),
                                      Rect16{kFieldLeft, static_cast<int16_t>(top + 2),
                                             static_cast<int16_t>(kWidth - 8),
                                             static_cast<int16_t>(top + 20)}));
}

void qenDupDlgBaseC::AddButtons(int16_t row) {
    const int16_t top = RowTop(row);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kTabStop, Text(kOkText).c_str(),
                                     Rect16{80, top, 155, static_cast<int16_t>(top + 24)}));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Text(kCancelText).c_str(),
                                     Rect16{165, top, 240, static_cast<int16_t>(top + 24)}));
}

bool qenDupDlgBaseC::ReadWhole(int32_t id, int32_t* value) {
    char text[64] = "";
    GetItemText(id, text, sizeof text);
    return ParseWhole(text, value);
}

bool qenDupDlgBaseC::ReadNumber(int32_t id, double* value) {
    char text[64] = "";
    GetItemText(id, text, sizeof text);
    return ParseNumber(text, value);
}

bool qenDupDlgBaseC::ReadLength(int32_t id, double* inches) {
    double v = 0;
    if (!ReadNumber(id, &v))
        return false;
    *inches = UnitsToInches(v, Unit());
    return true;
}

bool qenDupDlgBaseC::ReadPoint(int32_t firstId, Pt3D* inches) {
    Pt3D p;
    if (!ReadLength(firstId, &p.x) || !ReadLength(firstId + 2, &p.y) ||
        !ReadLength(firstId + 4, &p.z))
        return false;
    *inches = p;
    return true;
}

void qenDupDlgBaseC::ShowWhole(int32_t id, int32_t value) {
    SetItemText(id, std::to_string(value).c_str());
}

void qenDupDlgBaseC::ShowNumber(int32_t id, double value) { SetItemText(id, Format(value).c_str()); }

void qenDupDlgBaseC::ShowLength(int32_t id, double inches) {
    ShowNumber(id, InchesToUnits(inches, Unit()));
}

void qenDupDlgBaseC::ShowPoint(int32_t firstId, const Pt3D& inches) {
    ShowLength(firstId, inches.x);
    ShowLength(firstId + 2, inches.y);
    ShowLength(firstId + 4, inches.z);
}

bool qenDupDlgBaseC::IsChecked(int32_t id) {
    auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
    return box && box->IsChecked();
}

void qenDupDlgBaseC::SetChecked(int32_t id, bool on) {
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id)))
        box->SetCheck(on ? 1 : 0);
}

void qenDupDlgBaseC::ShowAssocBox(int32_t id) {
    assocId_ = id;
    EntData* first = gSelect ? gSelect->ItemEntity(0) : nullptr;
    const bool solid = first && first->IsType(QEN_SOLID);
    SetChecked(id, solid && assoc_);
    ShowItem(id, solid ? 1 : 0);
    EnableItem(id, assocEnabled_ ? 1 : 0);
    assocShown_ = solid;
}

void qenDupDlgBaseC::TakeAssocBox() {
    if (assocId_ && assocShown_ && assocEnabled_)
        assoc_ = IsChecked(assocId_) ? 1 : 0;
}

void qenDupDlgBaseC::EnableAssocCheck(int16_t enable) {
    assocEnabled_ = enable != 0;
    if (!assocEnabled_)
        assoc_ = 0;
    if (assocId_)
        EnableItem(assocId_, enable);
}

bool qenDupDlgBaseC::Refuse(const std::string& text, const std::string& caption) {
    RunMessageBox(text.c_str(), caption.c_str(), 1);
    return false;
}

void qenDupDlgBaseC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        Load();
        return;
    }
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        if (id == kIdOk) {
            if (Accept())
                End(1);
            event->handled = 1;
        } else if (id == kIdCancel) {
            End(0);
            event->handled = 1;
        }
        return;
    }
    if (event->group == kEvGroupCheckBtn && event->reason == kEvCheckClicked && id == assocId_)
        assoc_ = IsChecked(assocId_) ? 1 : 0;
}

// ---- Linear Duplicate -----------------------------------------------------------------------

qenLinearDupDlgC::qenLinearDupDlgC(int32_t columns, const Pt3D& columnOffset, int32_t rows,
                                   const Pt3D& rowOffset, int16_t associative, uint32_t style,
                                   uint32_t flags)
    : qenDupDlgBaseC(Text(2740).c_str(), "Linear Duplicate", 9, style, flags),
      columns_(columns), rows_(rows), columnOffset_(columnOffset), rowOffset_(rowOffset),
      rowDirection_(rowOffset) {
    assoc_ = associative ? 1 : 0;
    AddLabel(0, 2742);
    AddField(kColumns, 0, 0);
    AddLabel(1, 2743);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kColumnX + 2 * c, 1, c);
    AddCheck(kColumnTotal, 2, 2744);
    AddLabel(3, 2747);
    AddField(kRows, 3, 0);
    AddLabel(4, 2748);
    AddField(kSpacing, 4, 0);
    AddCheck(kRowTotal, 5, 2749);
    AddCheck(kAssoc, 6, 2751);
    AddButtons(7);
    LoadPlacement(0x10000000u, nullptr);
}

void qenLinearDupDlgC::Load() {
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    const bool colTotal = ini.GetBOOL(s.c_str(), "ColOffsetAsTotal", true);
    columns_ = ini.GetINT32(s.c_str(), "NumCols", 5);
    Pt3D col = columnOffset_;
    ini.GetDFLOAT3(s.c_str(), "DeltaCol", &col.x, &col.y, &col.z);
    ShowWhole(kColumns, columns_);
    ShowPoint(kColumnX, colTotal && columns_ > 1 ? col * static_cast<double>(columns_ - 1) : col);
    SetChecked(kColumnTotal, colTotal);
    const bool rowTotal = ini.GetBOOL(s.c_str(), "RowSpaceAsTotal", true);
    const bool negative = ini.GetBOOL(s.c_str(), "RowSpaceIsNeg", false);
    rows_ = ini.GetINT32(s.c_str(), "NumRows", 3);
    Pt3D row = rowOffset_;
    ini.GetDFLOAT3(s.c_str(), "DeltaRow", &row.x, &row.y, &row.z);
    ShowWhole(kRows, rows_);
    double spacing = row.Length() * (rowTotal && rows_ > 1 ? rows_ - 1 : 1);
    if (negative) {
        spacing = -spacing;
        row = Pt3D(-row.x, -row.y, -row.z);
    }
    ShowLength(kSpacing, spacing);
    if (row.Length() > 1e-14)
        rowDirection_ = row;
    SetChecked(kRowTotal, rowTotal);
    ShowAssocBox(kAssoc);
}

bool qenLinearDupDlgC::Accept() {
    int32_t columns = 0, rows = 0;
    if (!ReadWhole(kColumns, &columns) || columns < 0 || !ReadWhole(kRows, &rows) || rows < 0)
        return Refuse(kNegativeCount, Text(2740));
    Pt3D col;
    double spacing = 0;
    if (!ReadPoint(kColumnX, &col) || !ReadLength(kSpacing, &spacing))
        return Refuse(kNotNumber, Text(2740));
    const bool colTotal = IsChecked(kColumnTotal), rowTotal = IsChecked(kRowTotal);
    if (colTotal && columns > 1)
        col = Pt3DScaleToLength(col, col.Length() / (columns - 1));
    const double perRow = rowTotal && rows > 1 ? spacing / (rows - 1) : spacing;
    Pt3D row = rowDirection_.Length() > 1e-14 ? rowDirection_ : Pt3D(0, 0, 1);
    row = Pt3DScaleToLength(row, perRow);
    // The column direction must lie in the work plane (a zero offset passes).
    Pt3D c = col;
    if (c.Length() > 0)
        c.Normalize();
    Pt3D x(1, 0, 0), y(0, 1, 0), n(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
        gWorkPlane->GetNormal(&n);
    }
    Pt3D a = x.Cross(c), b = y.Cross(c);
    bool inPlane = true;
    if (a.Length() > 1e-14) {
        a.Normalize();
        inPlane = 1.0 - std::fabs(a.Dot(n)) <= 1e-12;
    } else if (b.Length() > 1e-14) {
        b.Normalize();
        inPlane = 1.0 - std::fabs(b.Dot(n)) <= 1e-12;
    }
    if (!inPlane)
        return Refuse(Text(kOutsidePlaneText), Text(kOutsidePlaneCaption));
    columns_ = columns;
    rows_ = rows;
    columnOffset_ = col;
    rowOffset_ = row;
    TakeAssocBox();
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetINT32(s.c_str(), "NumCols", columns_);
    ini.SetDFLOAT3(s.c_str(), "DeltaCol", col.x, col.y, col.z);
    ini.SetBOOL(s.c_str(), "ColOffsetAsTotal", colTotal);
    ini.SetINT32(s.c_str(), "NumRows", rows_);
    ini.SetDFLOAT3(s.c_str(), "DeltaRow", row.x, row.y, row.z);
    ini.SetBOOL(s.c_str(), "RowSpaceAsTotal", rowTotal);
    ini.SetBOOL(s.c_str(), "RowSpaceIsNeg", spacing < 0);
    return true;
}

// ---- rings ----------------------------------------------------------------------------------

void qenRingDupDlgC::SetStepAngle(double a) {
    angle_ = Clamp360(a);
    asTotal_ = false;
}

void qenRingDupDlgC::SetTotalAngle(double a) {
    angle_ = Clamp360(a);
    asTotal_ = true;
}

bool qenRingDupDlgC::SetSpacing(double s) {
    if (!(s > 0) || !std::isfinite(s))
        return false;
    spacing_ = s;
    return true;
}

void qenCylinDupDlgC::SetTurnAngle(double a) { turn_ = Clamp360(a); }

// ---- Polar Duplicate ------------------------------------------------------------------------

qenPolarDupDlgC::qenPolarDupDlgC(int16_t /*offerAssociative*/, uint32_t style, uint32_t flags)
    : qenRingDupDlgC(Text(2579).c_str(), "Polar Duplicate", 12, style, flags) {
    AddLabel(0, 2581);
    AddField(kCopies, 0, 0);
    AddLabel(1, 2582);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kCentreX + 2 * c, 1, c);
    AddCheck(kKeepOrientation, 2, 2587);
    AddLabel(3, 2583);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kReferenceX + 2 * c, 3, c);
    AddLabel(4, 2160);
    AddField(kAngle, 4, 0);
    AddCheck(kAngleTotal, 5, 2584);
    AddLabel(6, 5516);
    AddField(kRings, 6, 0);
    AddLabel(7, 5517);
    AddField(kSpacing, 7, 0);
    AddCheck(kGrid, 8, 5518);
    AddCheck(kAssoc, 9, 2586);
    AddButtons(10);
    LoadPlacement(0x10000000u, nullptr);
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    copies_ = ini.GetINT32(s.c_str(), "NumCopies", 10);
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    rotate_ = ini.GetBOOL(s.c_str(), "RotateDups", true) ? 1 : 0;
    ini.GetDFLOAT3(s.c_str(), "RotRef", &reference_.x, &reference_.y, &reference_.z);
    angle_ = Clamp360(ini.GetDFLOAT(s.c_str(), "Angle", 360.0));
    asTotal_ = ini.GetBOOL(s.c_str(), "AngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
    rings_ = ini.GetINT32(s.c_str(), "NumRings", 1);
    spacing_ = ini.GetDFLOAT(s.c_str(), "Spacing", 2.0);
    grid_ = ini.GetBOOL(s.c_str(), "DoGrid", false) ? 1 : 0;
}

void qenPolarDupDlgC::Load() {
    ShowWhole(kCopies, copies_);
    ShowPoint(kCentreX, centre_);
    for (int i = 0; i < 3; ++i)
        EnableItem(kCentreX + 2 * i, centreEditable_ ? 1 : 0);
    SetChecked(kKeepOrientation, rotate_ == 0);
    ShowPoint(kReferenceX, reference_);
    ShowNumber(kAngle, angle_);
    SetChecked(kAngleTotal, asTotal_);
    ShowWhole(kRings, rings_);
    ShowLength(kSpacing, spacing_);
    SetChecked(kGrid, grid_ != 0);
    ShowAssocBox(kAssoc);
}

bool qenPolarDupDlgC::Accept() {
    int32_t copies = 0, rings = 0;
    if (!ReadWhole(kCopies, &copies) || copies < 0)
        return Refuse(kNegativeCount, Text(2579));
    if (!ReadWhole(kRings, &rings) || rings < 1)
        return Refuse(kNoRings, Text(2579));
    Pt3D centre = centre_, reference = reference_;
    double angle = angle_, spacing = spacing_;
    if ((centreEditable_ && !ReadPoint(kCentreX, &centre)) || !ReadPoint(kReferenceX, &reference) ||
        !ReadNumber(kAngle, &angle))
        return Refuse(kNotNumber, Text(2579));
    double typed = 0;
    if (ReadLength(kSpacing, &typed))
        SetSpacing(typed);
    copies_ = copies;
    rings_ = rings;
    centre_ = centre;
    reference_ = reference;
    angle_ = Clamp360(angle);
    asTotal_ = IsChecked(kAngleTotal);
    rotate_ = IsChecked(kKeepOrientation) ? 0 : 1;
    grid_ = IsChecked(kGrid) ? 1 : 0;
    spacing = spacing_;
    TakeAssocBox();
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetINT32(s.c_str(), "NumCopies", copies_);
    ini.SetDFLOAT3(s.c_str(), "RotCenter", centre_.x, centre_.y, centre_.z);
    ini.SetBOOL(s.c_str(), "RotateDups", rotate_);
    ini.SetDFLOAT3(s.c_str(), "RotRef", reference_.x, reference_.y, reference_.z);
    ini.SetDFLOAT(s.c_str(), "Angle", angle_);
    ini.SetBOOL(s.c_str(), "AngleAsTotal", asTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    ini.SetINT32(s.c_str(), "NumRings", rings_);
    ini.SetDFLOAT(s.c_str(), "Spacing", spacing);
    ini.SetBOOL(s.c_str(), "DoGrid", grid_);
    return true;
}

// ---- Cylindrical Duplicate ------------------------------------------------------------------

qenCylinDupDlgC::qenCylinDupDlgC(uint32_t style, uint32_t flags, int16_t /*offerAssociative*/)
    : qenRingDupDlgC(Text(5505).c_str(), "Cylindrical Duplicate", 11, style, flags) {
    AddLabel(0, 2581);
    AddField(kCopies, 0, 0);
    AddLabel(1, 2582);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kCentreX + 2 * c, 1, c);
    AddLabel(2, 2160);
    AddField(kAngle, 2, 0);
    AddCheck(kAngleTotal, 3, 2584);
    AddLabel(4, 5516);
    AddField(kRings, 4, 0);
    AddLabel(5, 5517);
    AddField(kSpacing, 5, 0);
    AddLabel(6, 0, "Turn Angle");
    AddField(kTurn, 6, 0);
    AddCheck(kGrid, 7, 0, "Hexagon");
    AddCheck(kAssoc, 8, 2586);
    AddButtons(9);
    LoadPlacement(0x10000000u, nullptr);
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    copies_ = ini.GetINT32(s.c_str(), "NumCopies", 10);
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    angle_ = Clamp360(ini.GetDFLOAT(s.c_str(), "Angle", 360.0));
    turn_ = Clamp360(ini.GetDFLOAT(s.c_str(), "TurnAngle", 0.0));
    asTotal_ = ini.GetBOOL(s.c_str(), "AngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
    rings_ = ini.GetINT32(s.c_str(), "NumRings", 1);
    spacing_ = ini.GetDFLOAT(s.c_str(), "Spacing", 2.0);
    grid_ = ini.GetBOOL(s.c_str(), "DoGrid", false) ? 1 : 0;
}

void qenCylinDupDlgC::Load() {
    ShowWhole(kCopies, copies_);
    ShowPoint(kCentreX, centre_);
    for (int i = 0; i < 3; ++i)
        EnableItem(kCentreX + 2 * i, centreEditable_ ? 1 : 0);
    ShowNumber(kAngle, angle_);
    SetChecked(kAngleTotal, asTotal_);
    ShowWhole(kRings, rings_);
    ShowLength(kSpacing, spacing_);
    ShowNumber(kTurn, turn_);
    SetChecked(kGrid, grid_ != 0);
    ShowAssocBox(kAssoc);
}

bool qenCylinDupDlgC::Accept() {
    int32_t copies = 0, rings = 0;
    if (!ReadWhole(kCopies, &copies) || copies < 0)
        return Refuse(kNegativeCount, Text(5505));
    if (!ReadWhole(kRings, &rings) || rings < 1)
        return Refuse(kNoRings, Text(5505));
    Pt3D centre = centre_;
    double angle = angle_, turn = turn_;
    if ((centreEditable_ && !ReadPoint(kCentreX, &centre)) || !ReadNumber(kAngle, &angle) ||
        !ReadNumber(kTurn, &turn))
        return Refuse(kNotNumber, Text(5505));
    double typed = 0;
    if (ReadLength(kSpacing, &typed))
        SetSpacing(typed);
    copies_ = copies;
    rings_ = rings;
    centre_ = centre;
    angle_ = Clamp360(angle);
    turn_ = Clamp360(turn);
    asTotal_ = IsChecked(kAngleTotal);
    grid_ = IsChecked(kGrid) ? 1 : 0;
    TakeAssocBox();
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetINT32(s.c_str(), "NumCopies", copies_);
    ini.SetDFLOAT3(s.c_str(), "RotCenter", centre_.x, centre_.y, centre_.z);
    ini.SetDFLOAT(s.c_str(), "Angle", angle_);
    ini.SetDFLOAT(s.c_str(), "TurnAngle", turn_);
    ini.SetBOOL(s.c_str(), "AngleAsTotal", asTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    ini.SetINT32(s.c_str(), "NumRings", rings_);
    ini.SetDFLOAT(s.c_str(), "Spacing", spacing_);
    ini.SetBOOL(s.c_str(), "DoGrid", grid_);
    return true;
}

// ---- Spherical Duplicate --------------------------------------------------------------------

qenSpherDupDlgC::qenSpherDupDlgC(uint32_t style, uint32_t flags, int16_t /*offerAssociative*/)
    : qenDupDlgBaseC("Spherical Duplicate", "Spherical Duplicate", 12, style, flags) {
    AddLabel(0, 5598);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kCentreX + 2 * c, 0, c);
    AddLabel(1, 5599);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kReferenceX + 2 * c, 1, c);
    AddLabel(2, 5600);
    for (int16_t c = 0; c < 3; ++c)
        AddField(kMeridianX + 2 * c, 2, c);
    AddLabel(3, 2581);
    AddField(kVerCopies, 3, 0);
    AddLabel(4, 2160);
    AddField(kVerAngle, 4, 0);
    AddCheck(kVerTotal, 5, 2584);
    AddLabel(6, 2581);
    AddField(kHorCopies, 6, 0);
    AddLabel(7, 2160);
    AddField(kHorAngle, 7, 0);
    AddCheck(kHorTotal, 8, 2584);
    AddCheck(kAssoc, 9, 2586);
    AddButtons(10);
    LoadPlacement(0x10000000u, nullptr);
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    ini.GetDFLOAT3(s.c_str(), "RotRef", &reference_.x, &reference_.y, &reference_.z);
    ini.GetDFLOAT3(s.c_str(), "RotMer", &meridian_.x, &meridian_.y, &meridian_.z);
    verCopies_ = ini.GetINT32(s.c_str(), "VerNumCopies", 10);
    horCopies_ = ini.GetINT32(s.c_str(), "HorNumCopies", 10);
    verAngle_ = Clamp360(ini.GetDFLOAT(s.c_str(), "VerAngle", 360.0));
    horAngle_ = Clamp360(ini.GetDFLOAT(s.c_str(), "HorAngle", 360.0));
    verTotal_ = ini.GetBOOL(s.c_str(), "VerAngleAsTotal", true);
    horTotal_ = ini.GetBOOL(s.c_str(), "HorAngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
}

void qenSpherDupDlgC::SetVerStepAngle(double a) {
    verAngle_ = Clamp360(a);
    verTotal_ = false;
}

void qenSpherDupDlgC::SetHorStepAngle(double a) {
    horAngle_ = Clamp360(a);
    horTotal_ = false;
}

void qenSpherDupDlgC::Load() {
    ShowPoint(kCentreX, centre_);
    ShowPoint(kReferenceX, reference_);
    ShowPoint(kMeridianX, meridian_);
    ShowWhole(kVerCopies, verCopies_);
    ShowNumber(kVerAngle, verAngle_);
    SetChecked(kVerTotal, verTotal_);
    ShowWhole(kHorCopies, horCopies_);
    ShowNumber(kHorAngle, horAngle_);
    SetChecked(kHorTotal, horTotal_);
    ShowAssocBox(kAssoc);
}

bool qenSpherDupDlgC::Accept() {
    int32_t ver = 0, hor = 0;
    if (!ReadWhole(kVerCopies, &ver) || ver < 0 || !ReadWhole(kHorCopies, &hor) || hor < 0)
        return Refuse(kNegativeCount, "Spherical Duplicate");
    Pt3D c, r, m;
    double va = 0, ha = 0;
    if (!ReadPoint(kCentreX, &c) || !ReadPoint(kReferenceX, &r) || !ReadPoint(kMeridianX, &m) ||
        !ReadNumber(kVerAngle, &va) || !ReadNumber(kHorAngle, &ha))
        return Refuse(kNotNumber, "Spherical Duplicate");
    centre_ = c;
    reference_ = r;
    meridian_ = m;
    verCopies_ = ver;
    horCopies_ = hor;
    verAngle_ = Clamp360(va);
    horAngle_ = Clamp360(ha);
    verTotal_ = IsChecked(kVerTotal);
    horTotal_ = IsChecked(kHorTotal);
    TakeAssocBox();
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetDFLOAT3(s.c_str(), "RotCenter", c.x, c.y, c.z);
    ini.SetDFLOAT3(s.c_str(), "RotRef", r.x, r.y, r.z);
    ini.SetDFLOAT3(s.c_str(), "RotMer", m.x, m.y, m.z);
    ini.SetINT32(s.c_str(), "VerNumCopies", verCopies_);
    ini.SetINT32(s.c_str(), "HorNumCopies", horCopies_);
    ini.SetDFLOAT(s.c_str(), "VerAngle", verAngle_);
    ini.SetDFLOAT(s.c_str(), "HorAngle", horAngle_);
    ini.SetBOOL(s.c_str(), "VerAngleAsTotal", verTotal_);
    ini.SetBOOL(s.c_str(), "HorAngleAsTotal", horTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    return true;
}
