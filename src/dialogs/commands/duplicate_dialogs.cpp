// The dialogs of the duplicating XForm commands: their fields, remembered values and checks.
#include "dialogs/commands/duplicate_dialogs.h"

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
#include "input/input_set_kinds.h"
#include "shell/message_box.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_input_set.h"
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
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kDefaultButton = 0x1;
constexpr uint32_t kRightAligned = 0x4;
// A count read from the settings file: what the commands and pattern solids hold.
constexpr uint32_t kMaxCount = 32767;

std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

int16_t RowTop(int16_t row) { return static_cast<int16_t>(kTop + row * kRowHeight); }

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool Is(const qenEvent* e, int16_t group, int16_t reason) {
    return e && e->group == group && e->reason == reason;
}

int32_t StoredCount(const IniFile& ini, const std::string& section, const char* key,
                    uint32_t def) {
    return static_cast<int32_t>(std::clamp<uint32_t>(ini.GetUINT32(section.c_str(), key, def),
                                                     1u, kMaxCount));
}

// A point into the section (a negative zero written as 0).
void SetPoint(IniFile& ini, const std::string& section, const char* key, const Pt3D& p) {
    ini.SetDFLOAT3(section.c_str(), key, p.x + 0.0, p.y + 0.0, p.z + 0.0);
}

Pt3D ToUnits(const Pt3D& p) {
    return Pt3D(InchesToUnits(p.x, GetCurrentUnit()), InchesToUnits(p.y, GetCurrentUnit()),
                InchesToUnits(p.z, GetCurrentUnit()));
}

Pt3D ToInches(const Pt3D& p) {
    return Pt3D(UnitsToInches(p.x, GetCurrentUnit()), UnitsToInches(p.y, GetCurrentUnit()),
                UnitsToInches(p.z, GetCurrentUnit()));
}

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

double DupDialog_StepToTotal(double step, int32_t n) {
    if (n < 2)
        return step;
    const double whole = n * step;
    return std::fabs(whole - 360.0) < 0.0001 ? whole : (n - 1) * step;
}

double DupDialog_TotalToStep(double total, int32_t n) {
    if (n < 2)
        return total;
    return total == 360.0 ? total / n : total / (n - 1);
}

double DupDialog_ClampAngle(double angle, double previous) {
    if (std::isnan(angle))
        return previous;
    return std::clamp(angle, -360.0, 360.0);
}

bool DupDialog_InWorkPlane(const Pt3D& step, const Pt3D& x, const Pt3D& y, const Pt3D& n) {
    Pt3D c = step;
    if (c.Length() > 0)
        c.Normalize();
    Pt3D a = x.Cross(c), b = y.Cross(c);
    if (a.Length() > 1e-14) {
        a.Normalize();
        return 1.0 - std::fabs(a.Dot(n)) <= 1e-14;
    }
    if (b.Length() > 1e-14) {
        b.Normalize();
        return 1.0 - std::fabs(b.Dot(n)) <= 1e-14;
    }
    return true;
}

// ---- the common part ------------------------------------------------------------------------

qenDupDlgBaseC::qenDupDlgBaseC(const char* title, const char* section, int16_t rows,
                               uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, title,
                Rect16{0, 0, kWidth, static_cast<int16_t>(RowTop(rows) + kTop)},
                flags | style, 0, section),
      section_(section) {}

qenDupDlgBaseC::qenDupDlgBaseC(const char* title, const char* section, int16_t width,
                               int16_t height, uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, title, Rect16{0, 0, width, height}, flags | style, 0, section),
      section_(section) {}

qenDupDlgBaseC::~qenDupDlgBaseC() {
    for (qenInputSet* set : owned_)
        delete set;
}

void qenDupDlgBaseC::Group(int32_t id, uint32_t textId, const char* literal, const Rect16& r) {
    AddControl(new qenGroupControl(this, id, 0, literal ? literal : Text(textId).c_str(), r));
}

void qenDupDlgBaseC::Label(int32_t id, uint32_t textId, const char* literal, const Rect16& r) {
    AddControl(new qenTextControl(this, id, kRightAligned, literal ? literal : Text(textId).c_str(),
                                  r));
}

void qenDupDlgBaseC::CountField(int32_t id, const char* text, const Rect16& r) {
    AddControl(new qenEditControl(this, id, kTabStop, text, r));
}

qenFloatControl* qenDupDlgBaseC::NumberField(int32_t id, double value, const Rect16& r) {
    auto* field = new qenFloatControl(this, id, kTabStop, value, r);
    AddControl(field);
    return field;
}

void qenDupDlgBaseC::Radio(int32_t id, uint32_t textId, bool groupStart, const Rect16& r) {
    AddControl(new qenRadioBtnControl(this, id, groupStart ? kTabStop | kGroupStart : 0,
                                      Text(textId).c_str(), r));
}

void qenDupDlgBaseC::Check(int32_t id, uint32_t textId, const char* literal, const Rect16& r) {
    AddControl(new qenCheckBtnControl(this, id, kTabStop | kGroupStart,
                                      literal ? literal : Text(textId).c_str(), r));
}

void qenDupDlgBaseC::HiddenAssocBox(int32_t id, uint32_t textId, int16_t left, int16_t top,
                                    int16_t bottom) {
    // Beyond the dialog's right edge: the user does not see it, its state still travels.
    Check(id, textId, nullptr, R(left, top, left + 133, bottom));
}

void qenDupDlgBaseC::OkCancel(const Rect16& ok, const Rect16& cancel) {
    AddControl(new qenPushBtnControl(this, kIdOk, kDefaultButton | kTabStop | kGroupStart,
                                     Text(kOkText).c_str(), ok));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Text(kCancelText).c_str(), cancel));
}

qenFloatControl* qenDupDlgBaseC::Float(int32_t id) {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

double qenDupDlgBaseC::FieldValue(int32_t id) {
    double v = 0;
    if (qenFloatControl* f = Float(id))
        f->GetValueOrDefault(&v);
    return std::isfinite(v) ? v : 0.0;
}

bool qenDupDlgBaseC::FieldParses(int32_t id) {
    qenControl* c = FindControl(id);
    double v = 0;
    return c && c->GetDouble(&v) && std::isfinite(v);
}

void qenDupDlgBaseC::LoadField(int32_t id, double value) {
    if (qenFloatControl* f = Float(id))
        f->LoadValue(value);
}

bool qenDupDlgBaseC::ReadCount(int32_t id, bool negativesAsMagnitude, int32_t* n) {
    qenControl* c = FindControl(id);
    double d = 0;
    // Beyond what a count holds the text is refused rather than wrapped.
    if (!c || !c->GetDouble(&d) || !std::isfinite(d) || std::fabs(d) >= 2147483648.0)
        return false;
    int32_t v = 0;
    if (!c->GetLong(&v, negativesAsMagnitude ? 1 : 0, nullptr))
        return false;
    *n = v;
    return true;
}

void qenDupDlgBaseC::ShowCount(int32_t id, int32_t n) {
    if (qenControl* c = FindControl(id))
        c->SetUIntText(static_cast<uint32_t>(n < 0 ? 0 : n));
}

bool qenDupDlgBaseC::TypedByUser(int32_t id) {
    qenControl* c = FindControl(id);
    return c && !c->IsChanged();
}

bool qenDupDlgBaseC::RadioChecked(int32_t id) {
    auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(id));
    return r && r->IsChecked();
}

void qenDupDlgBaseC::CheckRadios(int32_t on, int32_t off) {
    if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(on)))
        r->SetChecked(1);
    if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(off)))
        r->SetChecked(0);
}

void qenDupDlgBaseC::EnableIds(std::initializer_list<int32_t> ids, bool enable) {
    for (int32_t id : ids)
        EnableItem(id, enable ? 1 : 0);
}

void qenDupDlgBaseC::FocusField(int32_t id, qenEvent* shown) {
    qenControl* c = FindControl(id);
    if (!c || !c->IsEnabled())
        return;
    c->SetFocus(1);
    Win_EditSetSel(c->GetSysObj(), 0, -1);
    if (auto* d = dynamic_cast<qenEventDlg*>(shown))
        d->focusSet = 1;
}

void qenDupDlgBaseC::EnableSet(qenInputSet* set, bool on) {
    if (set)
        set->enabled = on ? 1 : 0;
}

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
}

void qenDupDlgBaseC::EnableAssocBox(bool enable) {
    assocEnabled_ = enable;
    if (assocId_)
        EnableItem(assocId_, enable ? 1 : 0);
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
    : qenDupDlgBaseC(Text(2740).c_str(), "Linear Duplicate", 310, 265, style, flags),
      columns_(columns), rows_(rows), columnOffset_(columnOffset), rowOffset_(rowOffset) {
    assoc_ = associative ? 1 : 0;
    LoadPlacement(kPlaceBesideView, nullptr);
    // Wide enough for the radio buttons' texts ("Spacing is the total").
    Group(101, 2741, nullptr, R(5, 1, 304, 122));
    Label(102, 2742, nullptr, R(8, 21, 90, 34));
    CountField(kColumns, "", R(95, 17, 140, 38));
    Label(104, 2743, nullptr, R(8, 46, 90, 59));
    NumberField(kColumnX, 0, R(95, 42, 175, 63));
    Label(106, 2163, nullptr, R(8, 70, 90, 83));
    NumberField(kColumnX + 2, 0, R(95, 66, 175, 87));
    Label(108, 2547, nullptr, R(8, 94, 90, 107));
    NumberField(kColumnX + 4, 0, R(95, 90, 175, 111));
    Radio(kColumnTotal, 2744, true, R(182, 42, 301, 60));
    Radio(kColumnStep, 2745, false, R(182, 66, 301, 84));
    Group(112, 2746, nullptr, R(5, 126, 304, 212));
    Label(113, 2747, nullptr, R(8, 146, 90, 159));
    CountField(kRows, "", R(95, 142, 140, 163));
    Label(115, 2748, nullptr, R(8, 172, 90, 185));
    NumberField(kSpacing, 0, R(95, 168, 175, 189));
    Radio(kRowTotal, 2749, true, R(182, 160, 301, 178));
    Radio(kRowStep, 2750, false, R(182, 182, 301, 200));
    HiddenAssocBox(kAssoc, 2751, 3080, 213, 230);
    OkCancel(R(68, 232, 143, 255), R(167, 232, 241, 255));
    for (int i = 0; i < 3; ++i) {
        NumberField(kRowX + i, 0, R(182 + 30 * i, 92, 208 + 30 * i, 110));
        HideItem(kRowX + i);
    }
    columnSet_ = Own(new qenInputSetLength(this, 1, 0, 0, 0, 104, kColumnX, 106, kColumnX + 2,
                                           108, kColumnX + 4));
    rowSet_ = Own(new qenInputSetLength(this, 2, 0, 115, kSpacing, 0, kRowX, 0, kRowX + 1, 0,
                                        kRowX + 2));
}

void qenLinearDupDlgC::Load() {
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    const bool colTotal = ini.GetBOOL(s.c_str(), "ColOffsetAsTotal", true);
    columns_ = StoredCount(ini, s, "NumCols", 5);
    ini.GetDFLOAT3(s.c_str(), "DeltaCol", &columnOffset_.x, &columnOffset_.y, &columnOffset_.z);
    ShowCount(kColumns, columns_);
    Pt3D col = colTotal ? columnOffset_ * static_cast<double>(columns_ - 1) : columnOffset_;
    col = ToUnits(col);
    LoadField(kColumnX, col.x);
    LoadField(kColumnX + 2, col.y);
    LoadField(kColumnX + 4, col.z);
    CheckRadios(colTotal ? kColumnTotal : kColumnStep, colTotal ? kColumnStep : kColumnTotal);
    const bool rowTotal = ini.GetBOOL(s.c_str(), "RowSpaceAsTotal", true);
    const bool negative = ini.GetBOOL(s.c_str(), "RowSpaceIsNeg", false);
    rows_ = StoredCount(ini, s, "NumRows", 3);
    ini.GetDFLOAT3(s.c_str(), "DeltaRow", &rowOffset_.x, &rowOffset_.y, &rowOffset_.z);
    ShowCount(kRows, rows_);
    Pt3D row = ToUnits(rowTotal ? rowOffset_ * static_cast<double>(rows_ - 1) : rowOffset_);
    double spacing = row.Length();
    if (negative) {
        spacing = -spacing;
        row = Pt3D(-row.x, -row.y, -row.z);
    }
    LoadField(kSpacing, spacing);
    LoadField(kRowX, row.x);
    LoadField(kRowX + 1, row.y);
    LoadField(kRowX + 2, row.z);
    CheckRadios(rowTotal ? kRowTotal : kRowStep, rowTotal ? kRowStep : kRowTotal);
    ShowAssocBox(kAssoc);
    // The program's own count texts change nothing: whatever the counts, all is offered.
    countsParsed_ = true;
    EnableIds({104, kColumnX, 106, kColumnX + 2, 108, kColumnX + 4, kColumnTotal, kColumnStep,
               115, kSpacing, kRowX, kRowX + 1, kRowX + 2, kRowTotal, kRowStep},
              true);
    EnableSet(columnSet_, true);
    EnableSet(rowSet_, true);
    EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
}

bool qenLinearDupDlgC::CanDuplicate() {
    int32_t n = 0;
    return columns_ >= 1 && rows_ >= 1 && (rows_ > 1 || columns_ > 1) &&
           ReadCount(kColumns, false, &n) && ReadCount(kRows, false, &n) &&
           FieldParses(kColumnX) && FieldParses(kColumnX + 2) && FieldParses(kColumnX + 4) &&
           FieldParses(kSpacing);
}

void qenLinearDupDlgC::CountChanged(int32_t id) {
    const bool columns = id == kColumns;
    const bool parsed = ReadCount(id, false, columns ? &columns_ : &rows_);
    EnableItem(kIdOk, parsed && CanDuplicate() ? 1 : 0);
    const bool on = parsed && (columns ? columns_ : rows_) > 1;
    if (columns) {
        EnableIds({104, kColumnX, 106, kColumnX + 2, 108, kColumnX + 4, kColumnTotal, kColumnStep},
                  on);
        EnableSet(columnSet_, on);
    } else {
        EnableIds({115, kSpacing, kRowX, kRowX + 1, kRowX + 2, kRowTotal, kRowStep}, on);
        EnableSet(rowSet_, on);
    }
}

void qenLinearDupDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && Is(event, kEvGroupDlg, kEvDlgShown)) {
        Load();
        SetActiveInputSet(columnSet_);
        FocusField(kColumns, event);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvTextChange) {
        if (id == kColumns || id == kRows) {
            if (TypedByUser(id))
                CountChanged(id);
            event->handled = 1;
            return;
        }
        if (id == kColumnX || id == kColumnX + 2 || id == kColumnX + 4 || id == kSpacing) {
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
    }
    if (Is(event, kEvGroupRadioBtn, kEvRadioClicked)) {
        if (id == kColumnTotal || id == kColumnStep) {
            CheckRadios(id, id == kColumnTotal ? kColumnStep : kColumnTotal);
            SetActiveInputSet(columnSet_);
            event->handled = 1;
            return;
        }
        if (id == kRowTotal || id == kRowStep) {
            CheckRadios(id, id == kRowTotal ? kRowStep : kRowTotal);
            SetActiveInputSet(rowSet_);
            event->handled = 1;
            return;
        }
    }
    qenDupDlgBaseC::HandleItem(id, event);
}

bool qenLinearDupDlgC::Accept() {
    Pt3D col = ToInches(Pt3D(FieldValue(kColumnX), FieldValue(kColumnX + 2),
                             FieldValue(kColumnX + 4)));
    const bool colTotal = RadioChecked(kColumnTotal), rowTotal = RadioChecked(kRowTotal);
    if (colTotal && columns_ > 1)
        col = Pt3DScaleToLength(col, col.Length() / (columns_ - 1));
    Pt3D row = ToInches(Pt3D(FieldValue(kRowX), FieldValue(kRowX + 1), FieldValue(kRowX + 2)));
    const double spacing = UnitsToInches(FieldValue(kSpacing), GetCurrentUnit());
    const double perRow = rowTotal && rows_ > 1 ? spacing / (rows_ - 1) : spacing;
    // Without a direction the rows keep the typed spacing, on the normal's side.
    if (row.Length() < 1e-14)
        row = Pt3D(0, 0, 1);
    row = Pt3DScaleToLength(row, perRow);
    Pt3D x(1, 0, 0), y(0, 1, 0), n(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
        gWorkPlane->GetNormal(&n);
    }
    if (!DupDialog_InWorkPlane(col, x, y, n))
        return Refuse(Text(kOutsidePlaneText), Text(kOutsidePlaneCaption));
    columnOffset_ = col;
    rowOffset_ = row;
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetUINT32(s.c_str(), "NumCols", static_cast<uint32_t>(columns_));
    SetPoint(ini, s, "DeltaCol", col);
    ini.SetBOOL(s.c_str(), "ColOffsetAsTotal", colTotal);
    ini.SetUINT32(s.c_str(), "NumRows", static_cast<uint32_t>(rows_));
    SetPoint(ini, s, "DeltaRow", row);
    ini.SetBOOL(s.c_str(), "RowSpaceAsTotal", rowTotal);
    ini.SetBOOL(s.c_str(), "RowSpaceIsNeg", spacing < 0);
    return true;
}

// ---- rings ----------------------------------------------------------------------------------

double qenRingDupDlgC::Clamp(double a) const {
    if (std::isnan(a) && nanClampsLow_)
        return -360.0;
    return DupDialog_ClampAngle(a, angle_);
}

void qenRingDupDlgC::SetStepAngle(double a) {
    angle_ = Clamp(a);
    asTotal_ = false;
}

void qenRingDupDlgC::SetTotalAngle(double a) {
    angle_ = Clamp(a);
    asTotal_ = true;
}

bool qenRingDupDlgC::SetSpacing(double s) {
    if (!(s > 0) || !std::isfinite(s))
        return false;
    spacing_ = s;
    return true;
}

void qenRingDupDlgC::LockCentre(int32_t firstField) {
    centreEditable_ = false;
    EnableIds({firstField, firstField + 2, firstField + 4}, false);
    EnableSet(centreSet_, false);
    SetActiveInputSet(angleSet_);
}

void qenRingDupDlgC::AngleRadio(int32_t field, bool toTotal) {
    if (toTotal != asTotal_) {
        const double v = FieldValue(field);
        LoadField(field, toTotal ? DupDialog_StepToTotal(v, copies_)
                                 : DupDialog_TotalToStep(v, copies_));
    }
    asTotal_ = toTotal;
    SetActiveInputSet(angleSet_);
}

void qenRingDupDlgC::CountEdited(int32_t id, int32_t* count) {
    countsParsed_ = ReadCount(id, true, count);
}

void qenRingDupDlgC::StartInput(qenEvent* shown, int32_t firstField) {
    SetActiveInputSet(centreEditable_ ? centreSet_ : angleSet_);
    FocusField(firstField, shown);
}

void qenCylinDupDlgC::SetTurnAngle(double a) { turn_ = std::isnan(a) ? -360.0 : std::clamp(a, -360.0, 360.0); }

// ---- Polar Duplicate ------------------------------------------------------------------------

qenPolarDupDlgC::qenPolarDupDlgC(int16_t /*offerAssociative*/, uint32_t style, uint32_t flags)
    : qenRingDupDlgC(Text(2579).c_str(), "Polar Duplicate", 310, 325, style, flags) {
    LoadPlacement(kPlaceBesideView, nullptr);
    // Wide enough for "Keep the orientation" and "Reference point".
    Group(101, 2580, nullptr, R(5, 1, 304, 126));
    Label(102, 2581, nullptr, R(8, 22, 112, 35));
    CountField(kCopies, "", R(116, 17, 156, 40));
    Label(104, 2582, nullptr, R(8, 51, 68, 64));
    NumberField(kCentreX, 0, R(72, 48, 136, 71));
    Label(106, 2163, nullptr, R(8, 76, 68, 89));
    NumberField(kCentreX + 2, 0, R(72, 72, 136, 95));
    Label(108, 2547, nullptr, R(8, 100, 68, 113));
    NumberField(kCentreX + 4, 0, R(72, 97, 136, 119));
    Check(kKeepOrientation, 2587, nullptr, R(164, 20, 301, 38));
    Label(111, 2583, nullptr, R(140, 51, 230, 64));
    NumberField(kReferenceX, 0, R(234, 48, 298, 71));
    Label(113, 2163, nullptr, R(140, 76, 230, 89));
    NumberField(kReferenceX + 2, 0, R(234, 72, 298, 95));
    Label(115, 2547, nullptr, R(140, 100, 230, 113));
    NumberField(kReferenceX + 4, 0, R(234, 97, 298, 119));
    Group(117, 2229, nullptr, R(5, 129, 304, 178));
    Label(118, 2160, nullptr, R(8, 149, 68, 162));
    NumberField(kAngle, 0, R(72, 145, 158, 168));
    Radio(kAngleTotal, 2584, true, R(165, 140, 301, 157));
    Radio(kAngleStep, 2585, false, R(165, 157, 301, 174));
    Group(123, 5592, nullptr, R(5, 184, 304, 255));
    Label(124, 5516, nullptr, R(8, 205, 50, 220));
    CountField(kRings, "1", R(54, 202, 94, 224));
    Label(125, 5517, nullptr, R(98, 205, 192, 220));
    NumberField(kSpacing, 0, R(196, 202, 298, 224));
    Check(kGrid, 5518, nullptr, R(54, 230, 250, 247));
    HiddenAssocBox(kAssoc, 2586, 3000, 268, 284);
    OkCancel(R(68, 292, 143, 315), R(167, 292, 241, 315));
    centreSet_ = Own(new qenInputSetXYZ(this, 1, 0, 104, kCentreX, 106, kCentreX + 2, 108,
                                        kCentreX + 4));
    Own(new qenInputSetXYZ(this, 2, 0, 111, kReferenceX, 113, kReferenceX + 2, 115,
                           kReferenceX + 4));
    angleSet_ = Own(new qenInputSetAngle(this, 3, 0, 118, kAngle, 0, 0));
    Own(new qenInputSetLength(this, 4, 0, 125, kSpacing, 0, 0, 0, 0, 0, 0));
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    copies_ = StoredCount(ini, s, "NumCopies", 10);
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    rotate_ = ini.GetBOOL(s.c_str(), "RotateDups", true) ? 1 : 0;
    ini.GetDFLOAT3(s.c_str(), "RotRef", &reference_.x, &reference_.y, &reference_.z);
    angle_ = Clamp(ini.GetDFLOAT(s.c_str(), "Angle", 360.0));
    asTotal_ = ini.GetBOOL(s.c_str(), "AngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
    rings_ = StoredCount(ini, s, "NumRings", 1);
    spacing_ = ini.GetDFLOAT(s.c_str(), "Spacing", 2.0);
    if (!std::isfinite(spacing_))
        spacing_ = 2.0;
    grid_ = ini.GetBOOL(s.c_str(), "DoGrid", false) ? 1 : 0;
}

void qenPolarDupDlgC::SetCenterEditable(bool editable) {
    if (editable) {
        centreEditable_ = true;
        EnableIds({kCentreX, kCentreX + 2, kCentreX + 4}, true);
        EnableSet(centreSet_, true);
        return;
    }
    LockCentre(kCentreX);
}

void qenPolarDupDlgC::ApplyGridRule() {
    if (grid_) {
        CheckRadios(kAngleTotal, kAngleStep);
        asTotal_ = true;
        EnableItem(kAngleStep, 0);
        EnableItem(kCopies, 0);
    } else {
        EnableItem(kAngleStep, 1);
        EnableItem(kCopies, 1);
    }
}

void qenPolarDupDlgC::Load() {
    ShowCount(kCopies, copies_);
    const Pt3D c = ToUnits(centre_), r = ToUnits(reference_);
    LoadField(kCentreX, c.x);
    LoadField(kCentreX + 2, c.y);
    LoadField(kCentreX + 4, c.z);
    SetChecked(kKeepOrientation, rotate_ == 0);
    LoadField(kReferenceX, r.x);
    LoadField(kReferenceX + 2, r.y);
    LoadField(kReferenceX + 4, r.z);
    LoadField(kAngle, angle_);
    CheckRadios(asTotal_ ? kAngleTotal : kAngleStep, asTotal_ ? kAngleStep : kAngleTotal);
    ShowCount(kRings, rings_);
    LoadField(kSpacing, InchesToUnits(spacing_, GetCurrentUnit()));
    SetChecked(kGrid, grid_ != 0);
    ShowAssocBox(kAssoc);
    ApplyGridRule();
    countsParsed_ = true;
    EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
}

bool qenPolarDupDlgC::CanDuplicate() {
    return countsParsed_ && copies_ > 1 && rings_ >= 1 &&
           ((FieldParses(kCentreX) && FieldParses(kCentreX + 2) && FieldParses(kCentreX + 4)) ||
            grid_) &&
           FieldParses(kReferenceX) && FieldParses(kReferenceX + 2) &&
           FieldParses(kReferenceX + 4) && FieldParses(kAngle);
}

void qenPolarDupDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && Is(event, kEvGroupDlg, kEvDlgShown)) {
        Load();
        StartInput(event, kCopies);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvTextChange) {
        if (id == kCopies || id == kRings) {
            CountEdited(id, id == kCopies ? &copies_ : &rings_);
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
        if ((id >= kCentreX && id <= kCentreX + 4) || (id >= kReferenceX && id <= kReferenceX + 4) ||
            id == kAngle || id == kSpacing) {
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
    }
    if (Is(event, kEvGroupCheckBtn, kEvCheckClicked)) {
        if (id == kKeepOrientation) {
            rotate_ = IsChecked(id) ? 0 : 1;
            event->handled = 1;
            return;
        }
        if (id == kGrid) {
            grid_ = IsChecked(id) ? 1 : 0;
            ApplyGridRule();
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
    }
    if (Is(event, kEvGroupRadioBtn, kEvRadioClicked) && (id == kAngleTotal || id == kAngleStep)) {
        CheckRadios(id, id == kAngleTotal ? kAngleStep : kAngleTotal);
        AngleRadio(kAngle, id == kAngleTotal);
        event->handled = 1;
        return;
    }
    qenDupDlgBaseC::HandleItem(id, event);
}

bool qenPolarDupDlgC::Accept() {
    centre_ = ToInches(Pt3D(FieldValue(kCentreX), FieldValue(kCentreX + 2),
                            FieldValue(kCentreX + 4)));
    rotate_ = IsChecked(kKeepOrientation) ? 0 : 1;
    reference_ = ToInches(Pt3D(FieldValue(kReferenceX), FieldValue(kReferenceX + 2),
                               FieldValue(kReferenceX + 4)));
    angle_ = Clamp(FieldValue(kAngle));
    spacing_ = UnitsToInches(FieldValue(kSpacing), GetCurrentUnit());
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetUINT32(s.c_str(), "NumCopies", static_cast<uint32_t>(copies_));
    SetPoint(ini, s, "RotCenter", centre_);
    ini.SetBOOL(s.c_str(), "RotateDups", rotate_);
    SetPoint(ini, s, "RotRef", reference_);
    ini.SetDFLOAT(s.c_str(), "Angle", angle_);
    ini.SetBOOL(s.c_str(), "AngleAsTotal", asTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    ini.SetUINT32(s.c_str(), "NumRings", static_cast<uint32_t>(rings_));
    ini.SetDFLOAT(s.c_str(), "Spacing", spacing_);
    ini.SetBOOL(s.c_str(), "DoGrid", grid_);
    return true;
}

// ---- Cylindrical Duplicate ------------------------------------------------------------------

qenCylinDupDlgC::qenCylinDupDlgC(uint32_t style, uint32_t flags, int16_t /*offerAssociative*/)
    : qenRingDupDlgC(Text(5505).c_str(), "Cylindrical Duplicate", 284, 325, style, flags) {
    nanClampsLow_ = true;
    LoadPlacement(kPlaceBesideView, nullptr);
    Group(101, 2580, nullptr, R(5, 1, 278, 126));
    // Wide enough for "Number of copies" and "Ring spacing".
    Label(102, 2581, nullptr, R(8, 22, 100, 35));
    CountField(kCopies, "", R(104, 17, 149, 40));
    Label(104, 2582, nullptr, R(8, 51, 68, 64));
    NumberField(kCentreX, 0, R(76, 48, 140, 71));
    Label(106, 2163, nullptr, R(8, 76, 68, 89));
    NumberField(kCentreX + 2, 0, R(76, 72, 140, 95));
    Label(108, 2547, nullptr, R(8, 100, 68, 113));
    NumberField(kCentreX + 4, 0, R(76, 97, 140, 119));
    Group(112, 2229, nullptr, R(5, 129, 278, 178));
    Label(113, 2160, nullptr, R(8, 149, 68, 162));
    NumberField(kAngle, 0, R(76, 145, 158, 168));
    Radio(kAngleTotal, 2584, true, R(170, 140, 269, 157));
    Radio(kAngleStep, 2585, false, R(170, 157, 269, 173));
    Group(118, 5591, nullptr, R(5, 184, 278, 255));
    AddControl(new qenTextControl(this, 119, 0, Text(5516).c_str(), R(20, 205, 60, 225)));
    CountField(kRings, "1", R(76, 207, 120, 220));
    AddControl(new qenTextControl(this, 120, 0, Text(5517).c_str(), R(126, 205, 196, 225)));
    NumberField(kSpacing, 1.0, R(200, 205, 250, 225));
    Label(110, 0, "Turn Angle", R(8, 230, 68, 245));
    NumberField(kTurn, 0, R(76, 230, 158, 245));
    Check(kGrid, 0, "Hexagon", R(165, 230, 250, 245));
    HiddenAssocBox(kAssoc, 2586, 3000, 268, 284);
    OkCancel(R(55, 292, 130, 315), R(154, 292, 228, 315));
    centreSet_ = Own(new qenInputSetXYZ(this, 1, 0, 104, kCentreX, 106, kCentreX + 2, 108,
                                        kCentreX + 4));
    angleSet_ = Own(new qenInputSetAngle(this, 2, 0, 113, kAngle, 0, 0));
    Own(new qenInputSetLength(this, 3, 0, 120, kSpacing, 0, 0, 0, 0, 0, 0));
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    copies_ = StoredCount(ini, s, "NumCopies", 10);
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    angle_ = Clamp(ini.GetDFLOAT(s.c_str(), "Angle", 360.0));
    turn_ = 0.0;
    SetTurnAngle(ini.GetDFLOAT(s.c_str(), "TurnAngle", 0.0));
    asTotal_ = ini.GetBOOL(s.c_str(), "AngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
    rings_ = StoredCount(ini, s, "NumRings", 1);
    spacing_ = ini.GetDFLOAT(s.c_str(), "Spacing", 2.0);
    if (!std::isfinite(spacing_))
        spacing_ = 2.0;
    grid_ = ini.GetBOOL(s.c_str(), "DoGrid", false) ? 1 : 0;
}

qenCylinDupDlgC::~qenCylinDupDlgC() { SavePlacement(); }

void qenCylinDupDlgC::SetEditMode(int16_t mode) {
    editMode_ = mode;
    if (mode == 0)
        LockCentre(kCentreX);
}

void qenCylinDupDlgC::Hexagon(bool on) {
    if (on) {
        CheckRadios(kAngleTotal, kAngleStep);
        asTotal_ = true;
        EnableItem(kAngleStep, 0);
        EnableItem(kTurn, 0);
    } else {
        EnableItem(kAngleStep, 1);
        EnableItem(kTurn, 1);
    }
}

void qenCylinDupDlgC::Load() {
    ShowCount(kCopies, copies_);
    const Pt3D c = ToUnits(centre_);
    LoadField(kCentreX, c.x);
    LoadField(kCentreX + 2, c.y);
    LoadField(kCentreX + 4, c.z);
    LoadField(kAngle, angle_);
    LoadField(kTurn, turn_);
    CheckRadios(asTotal_ ? kAngleTotal : kAngleStep, asTotal_ ? kAngleStep : kAngleTotal);
    ShowCount(kRings, rings_);
    // The field compares later input with its own start value (1).
    if (qenFloatControl* f = Float(kSpacing))
        f->ShowDouble(InchesToUnits(spacing_, GetCurrentUnit()), 255, 255);
    SetChecked(kGrid, grid_ != 0);
    ShowAssocBox(kAssoc);
    Hexagon(grid_ != 0);
    countsParsed_ = true;
    EnableItem(kIdOk, Validate() ? 1 : 0);
}

bool qenCylinDupDlgC::Validate() {
    return countsParsed_ && copies_ > 1 && rings_ >= 1 && spacing_ != 0.0 &&
           FieldValue(kSpacing) != 0.0 && FieldParses(kCentreX) && FieldParses(kCentreX + 2) &&
           FieldParses(kCentreX + 4) && FieldParses(kTurn) && FieldParses(kAngle);
}

void qenCylinDupDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && Is(event, kEvGroupDlg, kEvDlgShown)) {
        Load();
        StartInput(event, kCopies);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvTextChange) {
        if (id == kCopies || id == kRings) {
            CountEdited(id, id == kCopies ? &copies_ : &rings_);
            EnableItem(kIdOk, Validate() ? 1 : 0);
            event->handled = 1;
            return;
        }
        if (id == kCentreX || id == kCentreX + 2 || id == kCentreX + 4 || id == kAngle ||
            id == kSpacing) {
            EnableItem(kIdOk, Validate() ? 1 : 0);
            event->handled = 1;
            return;
        }
        if (id == kTurn) {
            event->handled = 1;
            return;
        }
    }
    if (Is(event, kEvGroupRadioBtn, kEvRadioClicked) && (id == kAngleTotal || id == kAngleStep)) {
        CheckRadios(id, id == kAngleTotal ? kAngleStep : kAngleTotal);
        AngleRadio(kAngle, id == kAngleTotal);
        event->handled = 1;
        return;
    }
    if (Is(event, kEvGroupCheckBtn, kEvCheckClicked) && id == kGrid) {
        grid_ = IsChecked(id) ? 1 : 0;
        Hexagon(grid_ != 0);
        LoadField(kTurn, grid_ ? GetStepAngle() / 2 : 0.0);
        event->handled = 1;
        return;
    }
    qenDupDlgBaseC::HandleItem(id, event);
}

bool qenCylinDupDlgC::Accept() {
    centre_ = ToInches(Pt3D(FieldValue(kCentreX), FieldValue(kCentreX + 2),
                            FieldValue(kCentreX + 4)));
    angle_ = Clamp(FieldValue(kAngle));
    SetTurnAngle(FieldValue(kTurn));
    spacing_ = UnitsToInches(FieldValue(kSpacing), GetCurrentUnit());
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetUINT32(s.c_str(), "NumCopies", static_cast<uint32_t>(copies_));
    SetPoint(ini, s, "RotCenter", centre_);
    ini.SetDFLOAT(s.c_str(), "Angle", angle_);
    ini.SetDFLOAT(s.c_str(), "TurnAngle", turn_);
    ini.SetBOOL(s.c_str(), "AngleAsTotal", asTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    ini.SetUINT32(s.c_str(), "NumRings", static_cast<uint32_t>(rings_));
    ini.SetDFLOAT(s.c_str(), "Spacing", spacing_);
    ini.SetBOOL(s.c_str(), "DoGrid", grid_);
    return true;
}

// ---- Spherical Duplicate --------------------------------------------------------------------

qenSpherDupDlgC::qenSpherDupDlgC(uint32_t style, uint32_t flags, int16_t /*offerAssociative*/)
    : qenDupDlgBaseC("Spherical Duplicate", "Spherical Duplicate", 324, 350, style, flags) {
    LoadPlacement(kPlaceBesideView, nullptr);
    Group(101, 5601, nullptr, R(5, 1, 318, 108));
    const uint32_t headings[3] = {5598, 5599, 5600};
    for (int c = 0; c < 3; ++c)
        AddControl(new qenTextControl(this, 106, 0, Text(headings[c]).c_str(),
                                      R(14 + 100 * c, 18, 110 + 100 * c, 32)));
    const uint32_t axes[3] = {2546, 2163, 2547};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const int32_t label = 106 + 6 * c + 2 * r, field = label + 1;
            const int left = 10 + 100 * c, top = 36 + 25 * r;
            Label(label, axes[r], nullptr, R(left, top + 3, left + 18, top + 16));
            NumberField(field, 0, R(left + 22, top, left + 94, top + 21));
        }
    Group(124, 0, "Vertical", R(5, 112, 318, 196));
    Label(102, 2581, nullptr, R(8, 132, 110, 145));
    CountField(kVerCopies, "", R(114, 128, 160, 149));
    Label(126, 2160, nullptr, R(8, 160, 110, 173));
    NumberField(kVerAngle, 0, R(114, 156, 190, 177));
    Radio(kVerTotal, 2584, true, R(196, 152, 316, 169));
    Radio(kVerStep, 2585, false, R(196, 172, 316, 189));
    Group(125, 0, "Horizontal", R(5, 200, 318, 284));
    Label(104, 2581, nullptr, R(8, 220, 110, 233));
    CountField(kHorCopies, "", R(114, 216, 160, 237));
    Label(128, 2160, nullptr, R(8, 248, 110, 261));
    NumberField(kHorAngle, 0, R(114, 244, 190, 265));
    Radio(kHorTotal, 2584, true, R(196, 240, 316, 257));
    Radio(kHorStep, 2585, false, R(196, 260, 316, 277));
    HiddenAssocBox(kAssoc, 2586, 3000, 293, 309);
    OkCancel(R(75, 318, 150, 341), R(174, 318, 248, 341));
    // The centre column's X label is the fourth text of id 106: the set takes it by control.
    auto* centre = new qenInputSetXYZ(this, 1, 0, 0, kCentreX, 108, 109, 110, 111);
    int seen = 0;
    for (int16_t i = 0; i < ControlCount(); ++i)
        if (ControlAt(i) && ControlAt(i)->GetId() == 106 && ++seen == 4)
            centre->SetXLabel(ControlAt(i));
    centreSet_ = Own(centre);
    Own(new qenInputSetXYZ(this, 2, 0, 112, 113, 114, 115, 116, 117));
    Own(new qenInputSetXYZ(this, 3, 0, 118, 119, 120, 121, 122, 123));
    verSet_ = Own(new qenInputSetAngle(this, 4, 0, 126, kVerAngle, 0, 0));
    horSet_ = Own(new qenInputSetAngle(this, 5, 0, 128, kHorAngle, 0, 0));
    IniFile ini(IniPath(), false);
    const std::string s = Section();
    ini.GetDFLOAT3(s.c_str(), "RotCenter", &centre_.x, &centre_.y, &centre_.z);
    ini.GetDFLOAT3(s.c_str(), "RotRef", &reference_.x, &reference_.y, &reference_.z);
    ini.GetDFLOAT3(s.c_str(), "RotMer", &meridian_.x, &meridian_.y, &meridian_.z);
    verCopies_ = StoredCount(ini, s, "VerNumCopies", 10);
    horCopies_ = StoredCount(ini, s, "HorNumCopies", 10);
    verAngle_ = DupDialog_ClampAngle(ini.GetDFLOAT(s.c_str(), "VerAngle", 360.0), 360.0);
    horAngle_ = DupDialog_ClampAngle(ini.GetDFLOAT(s.c_str(), "HorAngle", 360.0), 360.0);
    verTotal_ = ini.GetBOOL(s.c_str(), "VerAngleAsTotal", true);
    horTotal_ = ini.GetBOOL(s.c_str(), "HorAngleAsTotal", true);
    assoc_ = ini.GetBOOL(s.c_str(), "AssocDups", false) ? 1 : 0;
}

void qenSpherDupDlgC::SetVerStepAngle(double a) {
    verAngle_ = DupDialog_ClampAngle(a, verAngle_);
    verTotal_ = false;
}

void qenSpherDupDlgC::SetHorStepAngle(double a) {
    horAngle_ = DupDialog_ClampAngle(a, horAngle_);
    horTotal_ = false;
}

void qenSpherDupDlgC::SetVerTotalAngle(double a) {
    verAngle_ = DupDialog_ClampAngle(a, verAngle_);
    verTotal_ = true;
}

void qenSpherDupDlgC::SetHorTotalAngle(double a) {
    horAngle_ = DupDialog_ClampAngle(a, horAngle_);
    horTotal_ = true;
}

void qenSpherDupDlgC::SetCenterEditable(bool editable) {
    centreEditable_ = editable;
    // The first text of id 106 is the centre column's heading; EnableItem reaches it.
    EnableIds({106, kCentreX, 108, kCentreX + 2, 110, kCentreX + 4}, editable);
    EnableSet(centreSet_, editable);
    if (!editable)
        SetActiveInputSet(verSet_);
}

void qenSpherDupDlgC::Load() {
    const Pt3D points[3] = {ToUnits(centre_), ToUnits(reference_), ToUnits(meridian_)};
    const int32_t first[3] = {kCentreX, kReferenceX, kMeridianX};
    for (int c = 0; c < 3; ++c) {
        LoadField(first[c], points[c].x);
        LoadField(first[c] + 2, points[c].y);
        LoadField(first[c] + 4, points[c].z);
    }
    ShowCount(kVerCopies, verCopies_);
    ShowCount(kHorCopies, horCopies_);
    LoadField(kVerAngle, verAngle_);
    LoadField(kHorAngle, horAngle_);
    CheckRadios(verTotal_ ? kVerTotal : kVerStep, verTotal_ ? kVerStep : kVerTotal);
    CheckRadios(horTotal_ ? kHorTotal : kHorStep, horTotal_ ? kHorStep : kHorTotal);
    ShowAssocBox(kAssoc);
    countsParsed_ = true;
    EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
}

bool qenSpherDupDlgC::CanDuplicate() {
    if (!countsParsed_ || verCopies_ <= 1 || horCopies_ < 1)
        return false;
    for (int32_t first : {kCentreX, kReferenceX, kMeridianX})
        for (int i = 0; i < 3; ++i)
            if (!FieldParses(first + 2 * i))
                return false;
    return FieldParses(kVerAngle) && FieldParses(kHorAngle);
}

void qenSpherDupDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && Is(event, kEvGroupDlg, kEvDlgShown)) {
        Load();
        SetActiveInputSet(centreEditable_ ? centreSet_ : verSet_);
        FocusField(kVerCopies, event);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvTextChange) {
        if (id == kVerCopies || id == kHorCopies) {
            countsParsed_ = ReadCount(id, true, id == kVerCopies ? &verCopies_ : &horCopies_);
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
        if ((id >= kCentreX && id <= 123 && (id - kCentreX) % 2 == 0) || id == kVerAngle ||
            id == kHorAngle) {
            EnableItem(kIdOk, CanDuplicate() ? 1 : 0);
            event->handled = 1;
            return;
        }
    }
    if (Is(event, kEvGroupRadioBtn, kEvRadioClicked)) {
        const bool vertical = id == kVerTotal || id == kVerStep;
        if (vertical || id == kHorTotal || id == kHorStep) {
            const bool toTotal = id == kVerTotal || id == kHorTotal;
            bool& flag = vertical ? verTotal_ : horTotal_;
            const int32_t field = vertical ? kVerAngle : kHorAngle;
            const int32_t n = vertical ? verCopies_ : horCopies_;
            CheckRadios(id, vertical ? (toTotal ? kVerStep : kVerTotal)
                                     : (toTotal ? kHorStep : kHorTotal));
            if (toTotal != flag) {
                const double v = FieldValue(field);
                LoadField(field, toTotal ? DupDialog_StepToTotal(v, n) : DupDialog_TotalToStep(v, n));
            }
            flag = toTotal;
            SetActiveInputSet(vertical ? verSet_ : horSet_);
            event->handled = 1;
            return;
        }
    }
    qenDupDlgBaseC::HandleItem(id, event);
}

bool qenSpherDupDlgC::Accept() {
    Pt3D* points[3] = {&centre_, &reference_, &meridian_};
    const int32_t first[3] = {kCentreX, kReferenceX, kMeridianX};
    for (int c = 0; c < 3; ++c)
        *points[c] = ToInches(Pt3D(FieldValue(first[c]), FieldValue(first[c] + 2),
                                   FieldValue(first[c] + 4)));
    verAngle_ = DupDialog_ClampAngle(FieldValue(kVerAngle), verAngle_);
    horAngle_ = DupDialog_ClampAngle(FieldValue(kHorAngle), horAngle_);
    IniFile ini(IniPath(), true);
    const std::string s = Section();
    ini.SetUINT32(s.c_str(), "VerNumCopies", static_cast<uint32_t>(verCopies_));
    ini.SetUINT32(s.c_str(), "HorNumCopies", static_cast<uint32_t>(horCopies_));
    SetPoint(ini, s, "RotCenter", centre_);
    SetPoint(ini, s, "RotRef", reference_);
    SetPoint(ini, s, "RotMer", meridian_);
    ini.SetDFLOAT(s.c_str(), "VerAngle", verAngle_);
    ini.SetDFLOAT(s.c_str(), "HorAngle", horAngle_);
    ini.SetBOOL(s.c_str(), "VerAngleAsTotal", verTotal_);
    ini.SetBOOL(s.c_str(), "HorAngleAsTotal", horTotal_);
    ini.SetBOOL(s.c_str(), "AssocDups", assoc_);
    return true;
}
