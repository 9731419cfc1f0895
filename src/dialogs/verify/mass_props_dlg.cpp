// The Mass Properties dialog of the Verify menu: the solids' records, their materials from
// Materials.ini, the display units, and what OK adds to the document.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/c_format.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dialogs/render/add_material_dlg.h"
#include "dialogs/verify/measure_reports.h"
#include "dialogs/verify/report_file.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "solids/material_db.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Holds one record per solid, plus a combined one when there are several, and shows the current
// record's mass properties in the chosen units. SelectRecord finds the record's density and
// material, and Refresh writes the numbers. A listed material, a typed density, and an added or
// deleted material all change the current record and end in Refresh. Records keep density per
// cubic inch and conversion happens only at the fields. OnOK passes changed records to their
// solids and adds points and axes under one undo list, while unit settings and material file
// changes are written at once and so outlast a Cancel.
constexpr uint32_t kTextTitle = 2762, kTextSolid = 2847, kTextMaterial = 2763,
                   kTextVolume = 2764, kTextUnits = 2765, kTextMass = 2766, kTextLb = 2767,
                   kTextDensity = 2768, kTextCentroid = 2769, kTextAxis1 = 2770,
                   kTextOptions = 2773, kTextPoints = 2774, kTextReport = 2775,
                   kTextMoments = 2778, kTextProducts = 2779, kTextPrincipal = 2780,
                   kTextUnitGroup = 2407, kTextNoMaterial = 2998, kTextAxes = 4134,
                   kTextNoSolids = 4135, kTextUndo = 4136, kTextBadNumber = 809,
                   kTextUseGrams = 5071, kTextUseOunces = 5072, kTextAdd = 5399,
                   kTextDelete = 5400, kTextDeleteQuestion = 5778, kTextReplace = 5779,
                   kTextReplaceTitle = 5780, kOkText = 128, kCancelText = 129;
// Texts of this program's own: the refusal to change a built-in material and its title, a
// Materials.ini that cannot be read whole, and no number left for a new material.
constexpr uint32_t kTextBuiltIn = 5800, kTextBuiltInTitle = 5801, kTextUnreadable = 5802,
                   kTextNoNumber = 5803, kTextMassNeedsMaterial = 5839;
constexpr uint32_t kReadOnly = 0x2, kRightAligned = 0x4;
// The answer of a yes/no MessageBox that lets a replacement or deletion go ahead.
constexpr int16_t kYes = 93;
// Largest difference at which a record's density still counts as that of its material.
constexpr double kTyped = 1e-6;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

std::string UnitFullName(int16_t code) {
    char name[64] = {};
    GetUnitName(code, 1, name, sizeof name, 1);
    return name;
}

// Rounding noise of the kernel's integration (a product of inertia of 1e-17) shows as 0, not
// as "-0.0".
double Shown(double v, double scale) {
    // The limit grows with the scale but never falls below 1e-9: at scale 5000 it is 5e-6, so 3e-7
    // shows as 0, while at scale 0.2 the same 3e-7 is kept.
    return std::fabs(v) <= 1e-9 * std::max(1.0, std::fabs(scale)) ? 0.0 : v;
}

// Null when the id is missing or belongs to another kind of control.
qenDropDownControl* DropDown(qenDialog* dialog, int32_t id) {
    return dynamic_cast<qenDropDownControl*>(dialog->FindControl(id));
}

}  // namespace

// Builds the records and the controls; the lists, units and numbers are filled in by OnShow once
// the dialog is shown. Null solids are dropped first, so that the count deciding on a combined
// record is that of real solids.
qenMassProp3DDlgC::qenMassProp3DDlgC(const std::vector<EntData*>& solids, uint32_t /*style*/,
                                     uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kTextTitle).c_str(), R(80, 98, 692, 438), flags, 0,
                "Mass Properties"),
      materials_(std::make_unique<qenMaterialDB>()) {
    LoadPlacement(0x10000000u, nullptr);
    units_.code = GetCurrentUnit();
    std::vector<EntData*> present;
    for (EntData* solid : solids)
        if (solid)
            present.push_back(solid);
    // The combined record must go in first, because the loop below adds members to
    // records_.front(). Two solids give three records, with the combined one at index 0; a single
    // solid gives one record and no combination.
    if (present.size() > 1)
        records_.push_back(std::make_unique<MassPropRecord>(nullptr));
    for (EntData* solid : present) {
        records_.push_back(std::make_unique<MassPropRecord>(solid));
        // The member pointer stays good while records_ grows, because the vector moves the
        // unique_ptr and not the record it owns.
        if (present.size() > 1)
            records_.front()->AddMember(records_.back().get());
    }

    // The layout derives from these numbers: three columns of 100 from 150 end at 444, the
    // right-hand column starts at 456 and ends at 606, within the dialog's width of 612.
    const int labelRight = 146, column = 100, first = 150;
    const int fieldsRight = first + 3 * column - 6;  // 444
    const int side = fieldsRight + 12;               // the right-hand column
    auto label = [&](int32_t id, uint32_t text, int top) {
        AddControl(new qenTextControl(this, id, kRightAligned, Menu_Text(text).c_str(),
                                      R(4, top + 4, labelRight, top + 17)));
    };
    // The sample text is only a filler until Refresh writes the real number. Fields are read-only
    // unless a style is given.
    auto field = [&](int32_t id, int c, int top, uint32_t style = kReadOnly, const char* text = "99.9999") {
        const int left = first + c * column;
        AddControl(new qenEditControl(this, id, style, text, R(left, top, left + column - 6, top + 21)));
    };
    label(-1, kTextSolid, 6);
    AddControl(new qenDropDownControl(this, kSolidList, 0, R(first, 6, fieldsRight, 150), nullptr, 0, 0));
    label(-1, kTextMaterial, 32);
    AddControl(new qenDropDownControl(this, kMaterialList, 0, R(first, 32, first + 2 * column - 6, 260),
                                      nullptr, 0, 0));
    AddControl(new qenPushBtnControl(this, kAddMaterial, 0, Menu_Text(kTextAdd).c_str(),
                                     R(first + 2 * column, 32, first + 2 * column + 45, 53)));
    auto* remove = new qenPushBtnControl(this, kDeleteMaterial, 0, Menu_Text(kTextDelete).c_str(),
                                         R(first + 2 * column + 49, 32, fieldsRight, 53));
    AddControl(remove);
    // Stays off until a material that is not among the installed ones is selected.
    remove->Enable(0);
    AddControl(new qenBoxControl(this, -1, 0, R(4, 60, fieldsRight, 61)));
    label(-1, kTextVolume, 66);
    field(kVolume, 0, 66);
    AddControl(new qenTextControl(this, kVolumeUnit, 0, Menu_Text(kTextUnits).c_str(),
                                  R(first + column, 70, first + 2 * column - 6, 83)));
    label(-1, kTextMass, 92);
    field(kMass, 0, 92);
    AddControl(new qenTextControl(this, kMassUnit, 0, Menu_Text(kTextLb).c_str(),
                                  R(first + column, 96, first + column + 40, 109)));
    AddControl(new qenTextControl(this, kDensityLabel, kRightAligned, Menu_Text(kTextDensity).c_str(),
                                  R(first + column + 40, 96, first + 2 * column + 40, 109)));
    // The one number the user can type; its changes arrive in OnDensityEdit.
    AddControl(new qenEditControl(this, kDensity, 0, "",
                                  R(first + 2 * column + 44, 92, fieldsRight, 113)));
    AddControl(new qenBoxControl(this, -1, 0, R(4, 120, fieldsRight, 121)));
    struct Row {
        int32_t labelId;
        uint32_t text;
        int32_t firstId;
    };
    // The axis rows step their ids by 4, one for the label and three for the components, and
    // Refresh relies on the same step. Their texts are three consecutive numbers from kTextAxis1.
    const Row rows[7] = {{-1, kTextCentroid, kCentroidX},   {kInertiaLabel, kTextMoments, kInertiaXX},
                         {kProductsLabel, kTextProducts, kProductYZ},
                         {kPrincipalLabel, kTextPrincipal, kPrincipal1},
                         {kAxis1Label, kTextAxis1, kAxis1X},
                         {kAxis1Label + 4, kTextAxis1 + 1, kAxis2X},
                         {kAxis1Label + 8, kTextAxis1 + 2, kAxis3X}};
    for (int r = 0; r < 7; ++r) {
        const int top = 126 + r * 26;
        label(rows[r].labelId, rows[r].text, top);
        for (int c = 0; c < 3; ++c)
            field(rows[r].firstId + c, c, top);
    }
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(side + 30, 6, side + 120, 29)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(side + 30, 34, side + 120, 57)));
    const int sideRight = side + 150;
    AddControl(new qenGroupControl(this, -1, 0, Menu_Text(kTextUnitGroup).c_str(),
                                   R(side, 66, sideRight, 138)));
    auto* unitList = new qenDropDownControl(this, kUnitList, 0, R(side + 8, 84, sideRight - 8, 220),
                                            nullptr, 0, 0);
    AddControl(unitList);
    // Rows are added under the units' full names, the same names that UnitCodeFromName later turns
    // back into codes.
    for (int16_t code = kUnitInches; code <= kUnitMeters; ++code)
        unitList->Add(UnitFullName(code).c_str());
    // This text is replaced as soon as Refresh sets the labels, since it depends on whether the
    // unit is metric.
    AddControl(new qenCheckBtnControl(this, kGramsCheck, 0, "Use grams",
                                      R(side + 8, 112, sideRight - 8, 128)));
    AddControl(new qenGroupControl(this, -1, 0, Menu_Text(kTextOptions).c_str(),
                                   R(side, 146, sideRight, 234)));
    AddControl(new qenCheckBtnControl(this, kPointsCheck, 0, Menu_Text(kTextPoints).c_str(),
                                      R(side + 8, 164, sideRight - 8, 180)));
    AddControl(new qenCheckBtnControl(this, kReportCheck, 0, Menu_Text(kTextReport).c_str(),
                                      R(side + 8, 186, sideRight - 8, 202)));
    AddControl(new qenCheckBtnControl(this, kAxesCheck, 0, Menu_Text(kTextAxes).c_str(),
                                      R(side + 8, 208, sideRight - 8, 224)));
    AddControl(new qenTextControl(this, kNoMaterialNote, 0, Menu_Text(kTextMassNeedsMaterial).c_str(),
                                  R(side, 244, sideRight, 300)));
}

qenMassProp3DDlgC::~qenMassProp3DDlgC() {
    // However the dialog ended, no solid stays drawn emphasised.
    Emphasise(nullptr);
    SavePlacement();
}

bool qenMassProp3DDlgC::Checked(int32_t id) {
    auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
    return box && box->IsChecked();
}

// Stores one setting in the section that OnShow reads. Without an ini file name the setting lasts
// only as long as the dialog.
void qenMassProp3DDlgC::WriteSetting(const char* key, const std::string& text) {
    const char* file = GetIniFileName(nullptr, 0);
    if (!file)
        return;
    char section[256] = {};
    GetIniSection(section, sizeof section);
    IniFile ini(std::string(file), true);
    ini.SetString(section, key, text);
}

// Keeps at most one record emphasised by switching the old one off before the new one on. Repeated
// calls with the same record do nothing, so OnOK, Cancel and the destructor can all clear it.
void qenMassProp3DDlgC::Emphasise(MassPropRecord* record) {
    if (emphasised_ == record)
        return;
    if (emphasised_)
        emphasised_->SetEmphasis(false);
    emphasised_ = record;
    if (emphasised_)
        emphasised_->SetEmphasis(true);
}

void qenMassProp3DDlgC::FillSolidList() {
    qenDropDownControl* list = DropDown(this, kSolidList);
    if (!list)
        return;
    list->ResetList();
    // Rows follow records_ exactly, which lets HandleItem pass a row index straight to ShowRecord.
    // With a single record there is nothing to choose and the list is disabled.
    for (const auto& r : records_)
        list->Add(r->GetName().c_str());
    list->Enable(records_.size() > 1 ? 1 : 0);
}

// Appends to the list without emptying it, so a caller that refills must call ResetList first or
// every material appears twice. Row 0 is the entry for no material.
void qenMassProp3DDlgC::FillMaterialList() {
    qenDropDownControl* list = DropDown(this, kMaterialList);
    if (!list)
        return;
    list->Add(Menu_Text(kTextNoMaterial).c_str());
    for (const MaterialEntry* e = materials_->First(); e; e = materials_->Next())
        list->Add(e->GetName(true).c_str());
}

void qenMassProp3DDlgC::OnShow(qenEvent* event) {
    // With no solids there is no current record to show, so the dialog ends before anything else
    // is set up.
    if (records_.empty()) {
        MessageBox(1, Menu_Text(kTextNoSolids).c_str(), nullptr);
        End(0);
        return;
    }
    FillSolidList();
    FillMaterialList();
    // A damaged Materials.ini: what could be read is offered, the file is left alone, and the
    // user is told where it broke.
    if (!materials_->LoadProblem().empty())
        ShowMessageBox(1, (Menu_Text(kTextUnreadable) + "\n" + materials_->LoadProblem()).c_str(),
                       Menu_Text(kTextTitle).c_str());
    std::string unitName;
    if (const char* file = GetIniFileName(nullptr, 0)) {
        char section[256] = {};
        GetIniSection(section, sizeof section);
        const IniFile ini(std::string(file), false);
        int16_t code = 0;
        unitName = ini.GetString(section, "CurUnits", std::string());
        // The stored unit name wins over the document's unit, which serves only when the name is
        // missing or unknown.
        if (!UnitCodeFromName(unitName.c_str(), &code))
            unitName = UnitFullName(units_.code);
        units_.grams = ini.GetBOOL(section, "UseGramsOunces", false);
    } else {
        unitName = UnitFullName(units_.code);
    }
    if (qenDropDownControl* list = DropDown(this, kUnitList)) {
        // A known unit that the list does not offer falls back to the first row, and the name is
        // read back so that code and list agree.
        if (!list->SelectByText(unitName.c_str())) {
            list->SetSelection(0);
            list->GetSelectedText(&unitName);
        }
        int16_t code = kUnitInches;
        UnitCodeFromName(unitName.c_str(), &code);
        units_.code = code >= kUnitInches && code <= kUnitMeters ? code : kUnitInches;
    }
    if (auto* grams = dynamic_cast<qenCheckBtnControl*>(FindControl(kGramsCheck)))
        grams->SetCheck(units_.grams ? 1 : 0);
    // The units must be settled before this point, because SelectRecord converts the density with
    // units_. The first record is the combined one when there are several solids.
    current_ = records_.front().get();
    if (qenDropDownControl* list = DropDown(this, kSolidList))
        list->SetSelection(0);
    SelectRecord(true);
    // The focus on OK: Return closes the dialog, and no read-only text shows selected.
    if (qenControl* ok = FindControl(kIdOk)) {
        ok->SetFocus(1);
        // Reports through the event that the focus has already been placed.
        if (auto* shown = dynamic_cast<qenEventDlg*>(event))
            shown->focusSet = 1;
    }
}

// Brings the density, material and delete button into line with current_, then has Refresh write
// the rest. It writes the density itself, so refresh need only be true when the unit labels must
// be set too.
void qenMassProp3DDlgC::SelectRecord(bool refresh) {
    if (!current_)
        return;
    Emphasise(current_);
    bool densityMixed = false, materialMixed = false;
    const double density = current_->GetDensity(0, &densityMixed);
    const int16_t id = current_->GetMaterialId(&materialMixed);
    // Solids of different materials have no common entry to show. A material is also dropped when
    // its density differs from the record's by more than kTyped: a record of 0.300 whose material
    // says 0.284 is shown without a material.
    material_ = materialMixed ? nullptr : materials_->FindById(id);
    if (material_ && std::fabs(material_->GetDensity() - density) > kTyped)
        material_ = nullptr;
    // Setting the field can raise a text change. filling_ keeps OnDensityEdit from taking it for
    // typing, which would cut the record's link to its material.
    filling_ = true;
    if (densityMixed)
        SetItemText(kDensity, "");
    else
        SetItemNumber(kDensity, PerCubicInchToUnits(density, units_.code) * GetMassFactor(), 0);
    filling_ = false;
    if (qenDropDownControl* list = DropDown(this, kMaterialList)) {
        // Mixed materials select -1 rather than row 0, since row 0 would say that the solids have
        // no material.
        if (!material_ || !list->SelectByText(material_->GetName(true).c_str()))
            list->SetSelection(materialMixed ? -1 : 0);
    }
    // Materials listed in the installed file cannot be deleted, so the button is on only for those
    // found outside it.
    if (auto* remove = FindControl(kDeleteMaterial))
        remove->Enable(material_ && !MaterialFile_Lists(MaterialDB_InstalledPath(),
                                                       material_->GetCategory(),
                                                       material_->GetName(false)) ? 1 : 0);
    Refresh(refresh);
}

void qenMassProp3DDlgC::ShowRecord(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(records_.size()) ||
        records_[static_cast<size_t>(index)].get() == current_)
        return;
    // current_ changes before the list does, so a selection event for the same row finds the
    // record already current and returns.
    current_ = records_[static_cast<size_t>(index)].get();
    if (qenDropDownControl* list = DropDown(this, kSolidList))
        list->SetSelection(static_cast<int16_t>(index));
    SelectRecord(false);
}

// Writes the current record's results in the current units. With labels true it also rewrites the
// density and every unit text, as needed after a change of units; with false it leaves the density
// field alone, so typing in it is not disturbed.
void qenMassProp3DDlgC::Refresh(bool labels) {
    if (!current_)
        return;
    const int16_t u = units_.code;
    // Scales density, mass, moments and products alike. Volume, centroid and axis directions hold
    // no mass and are left unscaled.
    const double f = GetMassFactor();
    if (labels) {
        bool mixed = false;
        const double density = current_->GetDensity(u, &mixed);
        filling_ = true;
        if (mixed)
            SetItemText(kDensity, "");
        else
            SetItemNumber(kDensity, density * f, 0);
        filling_ = false;
        SetItemText(kVolumeUnit, units_.VolumeText().c_str());
        SetItemText(kMassUnit, units_.MassText().c_str());
        auto labelled = [](uint32_t text, const std::string& unit) {
            return CFormat("%s (%s)", Menu_Text(text).c_str(), unit.c_str());
        };
        SetItemText(kDensityLabel, labelled(kTextDensity, units_.DensityText()).c_str());
        SetItemText(kInertiaLabel, labelled(kTextMoments, units_.InertiaText()).c_str());
        SetItemText(kProductsLabel, labelled(kTextProducts, units_.InertiaText()).c_str());
        SetItemText(kPrincipalLabel, labelled(kTextPrincipal, units_.InertiaText()).c_str());
        SetItemText(kGramsCheck, Menu_Text(IsMetricUnit(u) ? kTextUseGrams : kTextUseOunces).c_str());
    }
    SetItemNumber(kVolume, current_->GetVolume(u), 0);
    SetItemNumber(kMass, current_->GetMass(u) * f, 0);
    // The largest values set the scale for the noise test. The products are measured against the
    // moments, because a product that should be 0 has only its own noise to be compared with.
    double size = 0.0, moment = 0.0;
    for (int i = 0; i < 3; ++i) {
        size = std::max(size, std::fabs(current_->GetCentroid(u, i)));
        moment = std::max({moment, std::fabs(current_->GetInertia(u, i)),
                           std::fabs(current_->GetPrincipalMoment(u, i))});
    }
    for (int i = 0; i < 3; ++i) {
        SetItemNumber(kCentroidX + i, Shown(current_->GetCentroid(u, i), size), 0);
        SetItemNumber(kInertiaXX + i, Shown(current_->GetInertia(u, i), moment) * f, 0);
        // Inertia indexes 0 to 2 are the moments and 3 to 5 the products.
        SetItemNumber(kProductYZ + i, Shown(current_->GetInertia(u, 3 + i), moment) * f, 0);
        SetItemNumber(kPrincipal1 + i, Shown(current_->GetPrincipalMoment(u, i), moment) * f, 0);
        // Axis components are directions, so their noise is judged against 1, and neither units
        // nor mass factor apply.
        for (int a = 0; a < 3; ++a)
            SetItemNumber(kAxis1X + 4 * a + i, Shown(current_->GetPrincipalAxis(a)[i], 1.0), 0);
    }
    // Without a material (or a typed density) the mass and the moments are 0: the note says why.
    bool mixedDensity = false;
    // Mixed densities do not count as missing, so the note stays hidden for a combination whose
    // solids differ.
    const bool noMaterial = current_->GetDensity(0, &mixedDensity) <= 0.0 && !mixedDensity;
    ShowItem(kNoMaterialNote, noMaterial ? 1 : 0);
    // The solids together have no principal moments or axes.
    const int16_t single = current_->IsCombined() ? 0 : 1;
    // The ids from the principal row to the last axis component must stay one unbroken run, or the
    // loop would show or hide other controls. It sets both states, so the rows return when a
    // single solid is chosen again.
    for (int32_t id = kPrincipalLabel; id <= kAxis3X + 2; ++id)
        ShowItem(id, single);
}

// Gives the current record the density and number of material_; no material means density 0 and
// number -1. The change stays in the record until OnOK passes it on.
void qenMassProp3DDlgC::ApplyMaterial(bool refresh) {
    if (!current_)
        return;
    const double density = material_ ? material_->GetDensity() : 0.0;
    const int16_t id = material_ ? material_->GetId() : int16_t(-1);
    filling_ = true;
    SetItemNumber(kDensity, PerCubicInchToUnits(density, units_.code) * GetMassFactor(), 0);
    filling_ = false;
    current_->SetDensity(density);
    current_->SetMaterialId(id);
    Refresh(refresh);
}

void qenMassProp3DDlgC::OnMaterialChoice() {
    qenDropDownControl* list = DropDown(this, kMaterialList);
    std::string text;
    if (!list || !list->GetSelectedText(&text))
        return;
    const MaterialEntry* entry = materials_->FindByName(text);
    // Choosing the material already in use changes nothing, so the record is not marked by a
    // needless write.
    if (!entry || entry == material_)
        return;
    const bool builtIn = MaterialFile_Lists(MaterialDB_InstalledPath(), entry->GetCategory(),
                                            entry->GetName(false));
    EnableItem(kDeleteMaterial, builtIn || text == Menu_Text(kTextNoMaterial) ? 0 : 1);
    material_ = entry;
    ApplyMaterial(false);
}

void qenMassProp3DDlgC::OnDensityEdit() {
    if (!current_ || filling_)
        return;
    if (qenControl* field = FindControl(kDensity); !field || field->IsChanged())
        return;
    double typed = 0.0;
    // Text that is no finite number puts a message in the mass field, and the record keeps its
    // last density.
    if (!GetItemDouble(kDensity, &typed) || !std::isfinite(typed)) {
        SetItemText(kMass, Menu_Text(kTextBadNumber).c_str());
        return;
    }
    // Undoes the conversion used for display, in reverse order: the mass factor first, then the
    // units. With a factor of 16, a typed 4.8 becomes 0.3 before the unit conversion.
    current_->SetDensity(UnitsToPerCubicInch(typed / GetMassFactor(), units_.code));
    // A typed density belongs to no material, so the number, the list row and the delete button
    // are all reset with it.
    current_->SetMaterialId(-1);
    if (qenDropDownControl* list = DropDown(this, kMaterialList))
        list->SetSelection(0);
    material_ = nullptr;
    EnableItem(kDeleteMaterial, 0);
    Refresh(false);
}

void qenMassProp3DDlgC::OnUnitsChoice() {
    qenDropDownControl* list = DropDown(this, kUnitList);
    std::string name;
    int16_t code = 0;
    if (!list || !list->GetSelectedText(&name) || !UnitCodeFromName(name.c_str(), &code) ||
        code == units_.code)
        return;
    units_.code = code;
    // The record's density is unchanged; only its display is converted again, together with the
    // labels.
    Refresh(true);
    WriteSetting("CurUnits", name);
}

void qenMassProp3DDlgC::OnGramsCheck() {
    units_.grams = Checked(kGramsCheck);
    Refresh(true);
    // Written as the text that GetBOOL reads back in OnShow.
    WriteSetting("UseGramsOunces", units_.grams ? "TRUE" : "FALSE");
}

void qenMassProp3DDlgC::OnAddMaterial() {
    std::string category, name;
    double density = 0.0;
    {
        qenAddMaterialDlgC ask(material_, kDlgModal);
        if (!ask.GetSysObj() || ask.DoModal() != 1)
            return;
        category = ask.GetCategory();
        name = ask.GetName();
        density = ask.GetDensity();
    }
    const std::string user = MaterialDB_UserPath();
    int16_t id = -1;
    // The file is written before the list in memory, so a material that could not be stored is
    // never offered.
    MaterialFileResult result = MaterialFile_Add(user, category, name, density, &id);
    if (result == MaterialFileResult::Exists) {
        // An existing name is refused outright if it is an installed material. Otherwise the user
        // may replace its density, and the entry keeps the number it has in the file.
        if (MaterialFile_Lists(MaterialDB_InstalledPath(), category, name)) {
            RunMessageBox(Menu_Text(kTextBuiltIn).c_str(), Menu_Text(kTextBuiltInTitle).c_str(), 0);
            return;
        }
        if (MessageBox(4, Menu_Text(kTextReplace).c_str(), Menu_Text(kTextReplaceTitle).c_str()) != kYes)
            return;
        result = MaterialFile_SetDensity(user, category, name, density);
        if (result == MaterialFileResult::Written) {
            id = MaterialFile_Id(user, category, name);
            for (const MaterialEntry* old = materials_->FindByName(name); old;
                 old = materials_->FindByName(name)) {
                // material_ must let go of the entry before it is removed, or it would point to an
                // entry no longer in the list.
                if (old == material_)
                    material_ = nullptr;
                materials_->Remove(old);
            }
        }
    }
    if (result == MaterialFileResult::Unreadable) {
        ShowMessageBox(1, (Menu_Text(kTextUnreadable) + " " + user).c_str(), Menu_Text(kTextTitle).c_str());
        return;
    }
    if (result == MaterialFileResult::TooMany) {
        ShowMessageBox(1, Menu_Text(kTextNoNumber).c_str(), Menu_Text(kTextTitle).c_str());
        return;
    }
    if (result != MaterialFileResult::Written)
        return;
    // The one list of the look-ups (the bill of materials) reads the file again.
    MaterialDB_Forget();
    materials_->Append(std::make_unique<MaterialEntry>(category, name, density, id));
    // The unique_ptr has been handed over, so the entry is looked up again by its number.
    const MaterialEntry* added = materials_->FindById(id);
    if (qenDropDownControl* list = DropDown(this, kMaterialList)) {
        list->ResetList();
        FillMaterialList();
        if (added)
            list->SelectByText(added->GetName(true).c_str());
    }
    EnableItem(kDeleteMaterial, 1);
    // The new material is applied to the current record at once, without a further choice in the
    // list.
    material_ = added;
    ApplyMaterial(false);
}

void qenMassProp3DDlgC::OnDeleteMaterial() {
    qenDropDownControl* list = DropDown(this, kMaterialList);
    std::string text;
    if (!list || !list->GetSelectedText(&text))
        return;
    const MaterialEntry* entry = materials_->FindByName(text);
    if (!entry)
        return;
    // The question names the material as the list shows it.
    const std::string question = CFormat("%s %s?", Menu_Text(kTextDeleteQuestion).c_str(), text.c_str());
    if (MessageBox(4, question.c_str(), Menu_Text(kTextDeleteQuestion).c_str()) != kYes)
        return;
    const MaterialFileResult result =
        MaterialFile_Delete(MaterialDB_UserPath(), entry->GetCategory(), entry->GetName(false));
    // If the file cannot be read, the entry stays in the list and on the record, so nothing seems
    // deleted that is still stored.
    if (result == MaterialFileResult::Unreadable) {
        ShowMessageBox(1, (Menu_Text(kTextUnreadable) + " " + MaterialDB_UserPath()).c_str(),
                       Menu_Text(kTextTitle).c_str());
        return;
    }
    MaterialDB_Forget();
    if (material_ == entry)
        material_ = nullptr;
    // The entry is used for the file deletion above and must not be touched after this call.
    materials_->Remove(entry);
    list->ResetList();
    FillMaterialList();
    list->SetSelection(0);
    material_ = nullptr;
    // With material_ null this sets the current record to density 0 and material -1, in step with
    // row 0 just selected.
    ApplyMaterial(false);
    EnableItem(kDeleteMaterial, 0);
}

// Lines follow the order of records_, so the combined record leads the report when there is one.
// They use the units now shown.
std::vector<std::string> qenMassProp3DDlgC::ReportLines() const {
    std::vector<std::string> lines;
    for (const auto& r : records_) {
        const std::vector<std::string> one = MassProp_ReportLines(*r, units_, materials_.get());
        lines.insert(lines.end(), one.begin(), one.end());
    }
    return lines;
}

void qenMassProp3DDlgC::SaveReport() { Report_SaveLines("", ReportLines()); }

// Carries out the options in a fixed order: emphasis off, changes and new entities inside one undo
// list, the list closed, then the report and the end of the dialog.
void qenMassProp3DDlgC::OnOK() {
    const bool points = Checked(kPointsCheck), axes = Checked(kAxesCheck);
    // The solids go back to their own pens before anything records their state.
    Emphasise(nullptr);
    UndoList* undo = DocUndo();
    bool opened = false;
    // The undo list is opened by the first change, so an OK that alters nothing leaves no undo
    // step. Without an undo list the entities are still added.
    auto open = [&] {
        if (!opened && undo)
            opened = undo->InitList(Menu_Text(kTextUndo).c_str(), 1);
    };
    // Records the undo action before the entity joins the document and is drawn. The callers
    // create the entity and do not use it after this.
    auto place = [&](EntData* e) {
        open();
        e->UndoAction(UNDO_REMOVE, 0);
        DocEntities()->Add(e);
        e->Draw(1);
    };
    for (const auto& r : records_) {
        // The combined record has no solid of its own; its members follow as records and are
        // applied there.
        if (!r->IsCombined() && r->IsChanged()) {
            open();
            r->ApplyToSolid(true);
        }
        // Unit code 0 asks for inches, whatever units the dialog shows, so the geometry does not
        // depend on the display choice.
        const Pt3D centre(r->GetCentroid(0, 0), r->GetCentroid(0, 1), r->GetCentroid(0, 2));
        if (points)
            if (PointClass* point = PointClass::PointClassAt(&centre)) {
                // The point for the combined centroid gets a different line style setting from
                // those of the single solids.
                if (r->IsCombined())
                    point->Header.lineStyle.SetArrowStart(12);
                place(point);
            }
        if (axes && !r->IsCombined()) {
            const RGB8 colours[3] = {RGB8(255, 0, 0), RGB8(0, 0, 255), RGB8(0, 255, 0)};
            for (int a = 0; a < 3; ++a) {
                const double* v = r->GetPrincipalAxis(a);
                // The line runs from the centroid along the axis vector: centre (2, 3, 4) and axis
                // (0, 0, 1) end at (2, 3, 5). The three axes are drawn in red, blue and green, in
                // that order.
                auto* line = new LineClass(centre, Pt3D(centre.x + v[0], centre.y + v[1], centre.z + v[2]));
                line->SetPen(colours[a]);
                place(line);
            }
        }
    }
    // Closed only if InitList succeeded, so the calls stay paired.
    if (opened)
        undo->CloseList();
    if (Checked(kReportCheck))
        SaveReport();
    End(1);
}

// Sends each event to its handler and marks it handled; whatever is not recognised here goes on to
// qenDialog.
void qenMassProp3DDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    auto done = [event] { event->handled = 1; };
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        OnShow(event);
        return done();
    }
    switch (event->reason) {
    case kEvPushed:
        if (id == kIdOk) {
            OnOK();
            return done();
        }
        if (id == kIdCancel) {
            // Takes the emphasis off before the dialog ends; record changes are dropped because
            // only OnOK applies them.
            Emphasise(nullptr);
            End(0);
            return done();
        }
        if (id == kAddMaterial) {
            OnAddMaterial();
            return done();
        }
        if (id == kDeleteMaterial) {
            OnDeleteMaterial();
            return done();
        }
        break;
    case kEvSelChange:
        if (id == kSolidList) {
            int16_t index = -1;
            if (qenDropDownControl* list = DropDown(this, kSolidList);
                list && list->GetSelectedIndex(&index, nullptr, 0))
                ShowRecord(index);
            return done();
        }
        if (id == kMaterialList) {
            OnMaterialChoice();
            return done();
        }
        if (id == kUnitList) {
            OnUnitsChoice();
            return done();
        }
        break;
    case kEvTextChange:
        if (id == kDensity) {
            OnDensityEdit();
            return done();
        }
        break;
    case kEvCheckClicked:
        if (id == kGramsCheck) {
            OnGramsCheck();
            return done();
        }
        break;
    default: break;
    }
    qenDialog::HandleItem(id, event);
}
