// The Cross Hatch palette, its command, and Apply on the selection.
#include "dialogs/palettes/cross_hatch_dlg.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "curves/curve_chains.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_lines.h"
#include "entities/group_class.h"
#include "menus/menu_states.h"
#include "menus/pen_defaults.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"
#include "display/views/view_draw.h"

namespace {

constexpr uint32_t kTitleCurrent = 2227, kTitleSelection = 2228, kTitleNoLibrary = 2950;
constexpr uint32_t kApplyText = 2159, kSetCurrentText = 2196;
constexpr uint32_t kPatternsBoxText = 2189, kStandardText = 2190, kCategoryText = 2191,
                   kSettingsText = 2192, kRotationText = 2193, kScaleText = 2194;
constexpr uint32_t kUndoText = 2195;
constexpr uint32_t kValueTitle = 2388;
constexpr uint32_t kSelectFirst = 696;
constexpr uint32_t kHatchTitle = 2948, kNotCoplanar = 2947, kNotPlanar = 5369,
                   kOverlapping = 2949;
constexpr uint32_t kNoPattern = 2951, kNoPatternTitle = 2952;
constexpr uint32_t kScaleNotNumber = 2953, kScaleTooSmall = 2954, kRotationNotNumber = 2955,
                   kRotationOutside = 2956;
constexpr double kMinScale = 0.0001;
constexpr double kMaxRotation = 180.0;
constexpr uint32_t kAngleFlags = 6;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kRightAligned = 4;
// The scale and rotation shown when the selected hatches disagree.
constexpr double kScaleDiffers = 0.0;
constexpr double kRotationDiffers = 999.0;

qenCrossHatchDlgC* gPalette = nullptr;
// One count for every handler of the palette: writes into the fields raise change events that
// must not repaint the preview again.
int32_t gSuppress = 0;
CrossHatchOpenEndsReport gOpenEnds = nullptr;

const char* Text(uint32_t id) {
    const char* t = gIString ? gIString->GetString(id) : nullptr;
    return t ? t : "";
}

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool SameName(const char* a, const char* b) { return StrEqualNoCase(a, b, -1) != 0; }

double ToUnits(double inches) { return InchesToUnits(inches, kUnitCurrent); }
double ToInches(double units) { return UnitsToInches(units, kUnitCurrent); }

// The selection's entities as ids, in item order: an item that is no live entity is logged and
// left out, so nothing later reads through it.
// A scale in its field: the document's decimal places, trailing zeros dropped.
void WriteScale(qenDialog* dialog, double value) {
    auto* field = dynamic_cast<qenUserObj*>(dialog->FindControl(qenCrossHatchDlgC::kScale));
    if (!field || !field->SetDouble(value, 0))
        return;
    char text[64] = {};
    field->GetText(text, sizeof text);
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        while (!shown.empty() && shown.back() == '0')
            shown.pop_back();
        if (!shown.empty() && shown.back() == '.')
            shown.pop_back();
        field->SetTextByProgram(shown.c_str());
    }
}

std::vector<int32_t> SelectionIds(SelectSet* selection) {
    std::vector<int32_t> ids;
    if (!selection)
        return ids;
    const std::unordered_set<const EntData*> live = Document_LiveEntities();
    for (int32_t i = 0; i < selection->GetCount(); ++i)
        if (EntData* e = Selection_CheckedEntity(selection, i, live, nullptr))
            ids.push_back(e->GetId());
    return ids;
}

// The document's live entities by id.
std::unordered_map<int32_t, EntData*> EntitiesById() {
    std::unordered_map<int32_t, EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsDeleted(255) == 0)
            out.emplace(e->GetId(), e);
    return out;
}

EntData* Resolve(const std::unordered_map<int32_t, EntData*>& byId, int32_t id) {
    const auto it = byId.find(id);
    if (it == byId.end()) {
        LOGGER_Assert("_CheckIsEntDataValidPointer Error in gSelect->SelList is not valid EntData* "
                      "pointer",
                      "modeling/dialogs/crosshatchdlg", 1694);
        return nullptr;
    }
    return it->second;
}

// Draws into the palette with a view of its own and puts back the current view, the active
// window's drawing target and the pen width on every way out.
class PreviewGuard {
public:
    PreviewGuard() : view_(gCurrentView), width_(W2D_SetPenWidth(1)) {
        W2D_SetPenWidth(width_);
    }
    ~PreviewGuard() {
        gCurrentView = view_;
        W2D_SetPenWidth(width_);
    }
    PreviewGuard(const PreviewGuard&) = delete;
    PreviewGuard& operator=(const PreviewGuard&) = delete;

private:
    ViewClass* view_;
    int16_t width_;
};

}  // namespace

// ---- the palette -------------------------------------------------------------------------------

qenCrossHatchDlgC::qenCrossHatchDlgC()
    : qenDialog(kIdDialog, Text(kTitleCurrent), R(0, 0, 470, 244), 0x8000000, 0, "Cross Hatch") {
    working_.layers.reserve(2);
    LoadPlacement(0x10000000u, nullptr);
    AddControl(new qenTextControl(this, kStandardLabel, kRightAligned, Text(kStandardText),
                                  R(6, 10, 96, 26)));
    AddControl(new qenDropDownControl(this, kStandards, kTabStop, R(100, 6, 464, 206), nullptr, 0,
                                      0));
    AddControl(new qenGroupControl(this, kCategoryBox, 0, Text(kCategoryText), R(6, 36, 180, 180)));
    AddControl(new qenListControl(this, kCategories, kTabStop, R(12, 54, 174, 174), 0));
    AddControl(new qenGroupControl(this, kPatternBox, 0, Text(kPatternsBoxText),
                                   R(186, 36, 464, 180)));
    AddControl(new qenListControl(this, kPatterns, kTabStop, R(192, 54, 356, 174), 0));
    AddControl(new qenGroupControl(this, kBottomBox, 0, Text(kSettingsText), R(6, 186, 464, 238)));
    AddControl(new qenTextControl(this, kRotationLabel, kRightAligned, Text(kRotationText),
                                  R(12, 208, 84, 224)));
    AddControl(new qenEditControl(this, kRotation, kTabStop, "", R(88, 205, 148, 226)));
    AddControl(new qenTextControl(this, kScaleLabel, kRightAligned, Text(kScaleText),
                                  R(152, 208, 214, 224)));
    AddControl(new qenEditControl(this, kScale, kTabStop, "", R(218, 205, 278, 226)));
    AddControl(new qenPushBtnControl(this, kApply, 0x1 | kTabStop, Text(kApplyText),
                                     R(370, 204, 460, 227)));
}

qenCrossHatchDlgC::~qenCrossHatchDlgC() {
    SavePlacement();
    if (gPalette == this)
        gPalette = nullptr;
}

void qenCrossHatchDlgC::FillControl(int32_t id, ItemList* list) {
    auto* control = dynamic_cast<qenBaseListControl*>(FindControl(id));
    if (!control || !list)
        return;
    ++gSuppress;
    control->ResetList();
    for (const HatchPatternItem& item : list->items)
        control->Add(item.displayName.c_str());
    if (!control->SetSelection(static_cast<int16_t>(list->selected))) {
        list->selected = 0;
        control->SetSelection(0);
    }
    --gSuppress;
}

namespace {

int16_t SelectedIndex(qenDialog* dialog, int32_t id) {
    auto* control = dynamic_cast<qenBaseListControl*>(dialog->FindControl(id));
    int16_t index = -1;
    if (!control || !control->GetSelectedIndex(&index, nullptr, 0))
        return -1;
    return index;
}

void Empty(qenDialog* dialog, int32_t id) {
    if (auto* control = dynamic_cast<qenBaseListControl*>(dialog->FindControl(id))) {
        ++gSuppress;
        control->ResetList();
        --gSuppress;
    }
}

}  // namespace

void qenCrossHatchDlgC::SelectStandard(bool forced) {
    ItemList& library = HatchLibrary();
    const int16_t index = SelectedIndex(this, kStandards);
    if (index < 0 || index >= static_cast<int16_t>(library.items.size()) ||
        (index == library.selected && !forced))
        return;
    HatchPatternItem& item = library.items[static_cast<size_t>(index)];
    library.selected = index;
    if (item.children) {
        second_ = item.children.get();
        FillControl(kCategories, second_);
        SelectCategory(true);
    } else {
        second_ = third_ = nullptr;
        Empty(this, kCategories);
        Empty(this, kPatterns);
    }
}

void qenCrossHatchDlgC::SelectCategory(bool forced) {
    if (!second_)
        return;
    const int16_t index = SelectedIndex(this, kCategories);
    if (index < 0 || index >= static_cast<int16_t>(second_->items.size()) ||
        (index == second_->selected && !forced))
        return;
    HatchPatternItem& item = second_->items[static_cast<size_t>(index)];
    second_->selected = index;
    if (item.children) {
        third_ = item.children.get();
        FillControl(kPatterns, third_);
        SelectPattern(true);
    } else {
        third_ = nullptr;
        Empty(this, kPatterns);
    }
}

void qenCrossHatchDlgC::SelectPattern(bool forced) {
    if (!third_)
        return;
    const int16_t index = SelectedIndex(this, kPatterns);
    if (index < 0 || index >= static_cast<int16_t>(third_->items.size()) ||
        (index == third_->selected && !forced))
        return;
    HatchPatternItem& item = third_->items[static_cast<size_t>(index)];
    if (!item.pattern)
        return;
    ++gSuppress;
    working_.CopyFrom(*item.pattern);
    WriteScale(this, working_.scale);
    if (auto* rotation = dynamic_cast<qenUserObj*>(FindControl(kRotation)))
        rotation->SetAngle(working_.rotation, kAngleFlags);
    --gSuppress;
    if (gSuppress < 1)
        InvalidatePreview();
    third_->selected = index;
}

void qenCrossHatchDlgC::InvalidatePreview() {
    const w32::RECT r{kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom};
    if (GetSysObj()) {
        w32::InvalidateRect(GetSysObj(), &r, 0);
        w32::UpdateWindow(GetSysObj());
    }
}

void qenCrossHatchDlgC::EnableApply() {
    EnableItem(kApply, HatchLibrary().items.empty() ? 0 : 1);
}

void qenCrossHatchDlgC::Open() {
    const bool held = !HatchLibrary().items.empty();
    second_ = third_ = nullptr;
    for (int32_t id : {kStandards, kCategories, kPatterns})
        Empty(this, id);
    ++gSuppress;
    SetItemText(kRotation, "");
    SetItemText(kScale, "");
    --gSuppress;
    const bool available = held || HatchPattern_LoadList(nullptr, false);
    if (available) {
        FillControl(kStandards, &HatchLibrary());
        SelectStandard(true);
    }
    for (int32_t id : {kStandards, kCategories, kPatterns, kScale, kRotation, kApply})
        EnableItem(id, available ? 1 : 0);
    LoadFromSelection(gSelect);
    if (!available)
        w32::SetWindowTextA(GetSysObj(), Text(kTitleNoLibrary));
}

void qenCrossHatchDlgC::ShowPattern(double scale, double rotation) {
    const HatchPatternItem* found = nullptr;
    if (working_.name[0] && HatchPattern_FindInTree(HatchLibrary(), working_.name, &found) &&
        found && found->owner) {
        ItemList* patterns = found->owner;
        FillControl(kPatterns, patterns);
        for (size_t i = 0; i < patterns->items.size(); ++i)
            if (&patterns->items[i] == found)
                patterns->selected = static_cast<int32_t>(i);
        ++gSuppress;
        if (auto* list = dynamic_cast<qenBaseListControl*>(FindControl(kPatterns)))
            list->SetSelection(static_cast<int16_t>(patterns->selected));
        --gSuppress;
        third_ = patterns;
        if (ItemList* categories = patterns->parent) {
            categories->selected = patterns->parentIndex;
            FillControl(kCategories, categories);
            second_ = categories;
            if (ItemList* standards = categories->parent) {
                standards->selected = categories->parentIndex;
                ++gSuppress;
                if (auto* list = dynamic_cast<qenBaseListControl*>(FindControl(kStandards)))
                    list->SetSelection(static_cast<int16_t>(standards->selected));
                --gSuppress;
            }
        }
    }
    ++gSuppress;
    if (scale == kScaleDiffers)
        SetItemText(kScale, "");
    else
        WriteScale(this, scale);
    if (rotation == kRotationDiffers)
        SetItemText(kRotation, "");
    else if (auto* field = dynamic_cast<qenUserObj*>(FindControl(kRotation)))
        field->SetAngle(rotation, kAngleFlags);
    --gSuppress;
    if (gSuppress < 1)
        InvalidatePreview();
}

void qenCrossHatchDlgC::LoadFromSelection(SelectSet* selection) {
    if (!selection)
        return;
    if (HatchLibrary().items.empty()) {
        w32::SetWindowTextA(GetSysObj(), Text(kTitleNoLibrary));
        return;
    }
    if (!IsOpen())
        return;
    bool anyHatch = false, anyBoundary = false;
    bool namesDiffer = false, scalesDiffer = false, rotationsDiffer = false;
    const std::unordered_map<int32_t, EntData*> byId = EntitiesById();
    for (int32_t id : SelectionIds(selection)) {
        EntData* e = Resolve(byId, id);
        if (!e || !e->IsDisplayable())
            continue;
        if (auto* hatch = dynamic_cast<HatchClass*>(e)) {
            if (!anyHatch) {
                working_.CopyFrom(hatch->Pattern());
                working_.scale = ToUnits(working_.scale);
                anyHatch = true;
                continue;
            }
            char name[64] = {};
            hatch->GetPatternName(name, sizeof name);
            if (!namesDiffer && !SameName(name, working_.name))
                namesDiffer = true;
            if (!scalesDiffer && std::fabs(ToUnits(hatch->GetScale(true)) - working_.scale) >= 1e-8)
                scalesDiffer = true;
            if (!rotationsDiffer && std::fabs(hatch->GetRotation() - working_.rotation) >= 1e-8)
                rotationsDiffer = true;
        } else if (HATCH_IsHatchable(e)) {
            anyBoundary = true;
        }
    }
    nothingHatchable_ = anyHatch || anyBoundary ? 0 : 1;
    if (!anyHatch)
        working_.CopyFrom(CurrentHatchPattern());
    else if (namesDiffer)
        working_.name[0] = '\0';
    ShowPattern(scalesDiffer ? kScaleDiffers : working_.scale,
                rotationsDiffer ? kRotationDiffers : working_.rotation);
    EnableApply();
    w32::SetWindowTextA(GetSysObj(), Text(nothingHatchable_ ? kTitleCurrent : kTitleSelection));
    SetItemText(kApply, Text(nothingHatchable_ ? kSetCurrentText : kApplyText));
    InvalidatePreview();
}

bool qenCrossHatchDlgC::ReadScale(double* value) {
    auto* field = dynamic_cast<qenUserObj*>(FindControl(kScale));
    double typed = 0.0;
    uint32_t problem = 0;
    if (!field || !field->GetDouble(&typed))
        problem = kScaleNotNumber;
    else if (typed < kMinScale)
        problem = kScaleTooSmall;
    if (problem) {
        MessageBox(1, Text(problem), Text(kValueTitle));
        if (auto* edit = dynamic_cast<qenEditControl*>(field)) {
            edit->SetFocus(1);
            edit->SetSel(0, -1);
        }
        return false;
    }
    *value = typed;
    return true;
}

namespace {

// A rotation as typed: an expression in degrees, or the angle display's own form.
bool TypedRotation(qenUserObj* field, double* value) {
    if (!field)
        return false;
    if (field->GetDouble(value))
        return true;
    return field->GetAngle(value, nullptr, nullptr, nullptr) != 0;
}

}  // namespace

bool qenCrossHatchDlgC::ReadRotation(double* value) {
    auto* field = dynamic_cast<qenUserObj*>(FindControl(kRotation));
    double typed = 0.0;
    uint32_t problem = 0;
    if (!TypedRotation(field, &typed))
        problem = kRotationNotNumber;
    else if (typed < -kMaxRotation || typed > kMaxRotation)
        problem = kRotationOutside;
    if (problem) {
        MessageBox(1, Text(problem), Text(kValueTitle));
        if (auto* edit = dynamic_cast<qenEditControl*>(field)) {
            edit->SetFocus(1);
            edit->SetSel(0, -1);
        }
        return false;
    }
    *value = typed;
    return true;
}

int16_t qenCrossHatchDlgC::Apply() {
    if (working_.name[0] == '\0') {
        MessageBox(1, Text(kNoPattern), Text(kNoPatternTitle));
        return 0;
    }
    double scale = 1.0, rotation = 0.0;
    if (!ReadScale(&scale) || !ReadRotation(&rotation))
        return 0;
    if (nothingHatchable_) {
        Select_RedrawBracket(1);
        CurrentHatchPattern().CopyFrom(working_);
        CurrentHatchPattern().scale = scale;
        CurrentHatchPattern().rotation = rotation;
        Select_RedrawBracket(2);
        return 1;
    }
    return CrossHatch_Apply(gSelect, scale, rotation, working_, 0);
}

void qenCrossHatchDlgC::DrawPreview() {
    const RGB8 white(255, 255, 255);
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    const RGB8 background = colours && colours->GetBackground() ? *colours->GetBackground() : white;
    W2D_SetColor(&background);
    W2D_FillRect(2, kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom, 0);
    if (working_.name[0] == '\0')
        return;
    PreviewGuard guard;
    // A view of its own: model units are view units, ten pixels each, y up from the
    // rectangle's bottom edge.
    ViewClass preview;
    preview.SetViewMatrix(Matrix3D());
    preview.SetPixelRect(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom);
    const double w = (kPreviewRight - kPreviewLeft) / kPreviewPixelsPerUnit;
    const double h = (kPreviewBottom - kPreviewTop) / kPreviewPixelsPerUnit;
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(w, 0, 0), Pt3D(w, h, 0), Pt3D(0, h, 0)};
    preview.SetViewWindow(corners[0].x, corners[0].y, -1, corners[2].x, corners[2].y, 1);
    std::vector<std::unique_ptr<LineClass>> lines;
    std::vector<EntData*> boundary;
    for (int i = 0; i < 4; ++i) {
        lines.push_back(std::make_unique<LineClass>(corners[i], corners[(i + 1) % 4]));
        boundary.push_back(lines.back().get());
    }
    // The preview shows the rotation, not the scale.
    HatchPattern pattern = working_;
    pattern.scale = 1.0;
    std::vector<Pt3D> points;
    points.reserve(100);
    HatchLines::GenerateLines(&pattern, boundary, &points);
    if (points.size() < 2)
        return;
    gCurrentView = &preview;
    const dsLineFont* pen = PEN_GetCurrentPen();
    const RGB8 colour = pen ? pen->GetColor() : RGB8(0, 0, 0);
    W2D_SetColor(&colour);
    W2D_SetPenWidth(1);
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        Pt3D pair[2] = {points[i], points[i + 1]};
        ViewDrawPolyline(2, pair, nullptr, 0);
    }
}

void qenCrossHatchDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgShown) {
            Open();
            event->handled = 1;
        } else if (event->reason == kEvDlgPaint) {
            DrawPreview();
            event->handled = 1;
        }
    } else if (event->reason == kEvSelChange && gSuppress < 1) {
        if (id == kStandards)
            SelectStandard(false);
        else if (id == kCategories)
            SelectCategory(false);
        else if (id == kPatterns)
            SelectPattern(false);
        event->handled = id == kStandards || id == kCategories || id == kPatterns ? 1 : 0;
    } else if ((id == kScale || id == kRotation) && event->reason == kEvTextChange) {
        if (gSuppress < 1) {
            auto* field = dynamic_cast<qenUserObj*>(FindControl(id));
            double value = 0.0;
            const bool valid = id == kScale
                                   ? field && field->GetDouble(&value) && value >= kMinScale
                                   : TypedRotation(field, &value) && value >= -kMaxRotation &&
                                         value <= kMaxRotation;
            if (valid) {
                ++gSuppress;
                (id == kScale ? working_.scale : working_.rotation) = value;
                --gSuppress;
                if (gSuppress <= 0)
                    InvalidatePreview();
            }
        }
        event->handled = 1;
    } else if ((id == kApply && event->reason == kEvPushed) ||
               (id == kPatterns && event->reason == kEvListDblClk)) {
        Apply();
        event->handled = 1;
    }
    if (event->handled)
        EnableApply();
    else
        qenDialog::HandleItem(id, event);
}

// ---- Apply on the selection --------------------------------------------------------------------

int16_t CrossHatch_Apply(SelectSet* selection, double scale, double rotation,
                         const HatchPattern& pattern, int16_t keepHatches) {
    if (!gDocument)
        return 0;
    Select_RedrawBracket(1);
    std::vector<EntData*> boundaries;
    int32_t updated = 0;
    bool undoOpen = false;
    UndoList* undo = DocUndo();
    const auto openUndo = [&] {
        if (!undoOpen && undo)
            undoOpen = undo->InitList(Text(kUndoText), 1) != 0;
    };
    if (gAppContext && gAppContext->activeWindow >= 0)
        W2D_SelectWindow(gAppContext->activeWindow);
    const std::unordered_map<int32_t, EntData*> byId = EntitiesById();
    for (int32_t id : SelectionIds(selection)) {
        EntData* e = Resolve(byId, id);
        if (!e || e->NumRefs > 0 || !e->IsDisplayable())
            continue;
        auto* hatch = dynamic_cast<HatchClass*>(e);
        if (hatch && !keepHatches) {
            hatch->Draw(4);
            openUndo();
            hatch->UndoAction(UNDO_MISC_DATA, 0);
            hatch->Pattern().CopyFrom(pattern);
            hatch->SetScale(ToInches(scale), true);
            hatch->SetRotation(rotation);
            hatch->Changed();
            hatch->Draw(5);
            ++updated;
        } else if (HATCH_IsHatchable(e)) {
            if (e->IsType(0) == QEN_GROUP) {
                qenList members;
                GroupClass::CollectMembers(e, &members, 1, nullptr);
                for (int32_t i = 0; i < members.GetCount(); ++i)
                    if (auto* m = static_cast<EntData*>(members.GetItem(i)); m && m->GetCategory() == 1)
                        boundaries.push_back(m);
            } else {
                boundaries.push_back(e);
            }
        }
    }
    bool made = false;
    if (boundaries.empty()) {
        if (updated == 0)
            ShowMessageBox(1, Text(kSelectFirst), Text(kHatchTitle));
    } else {
        qenList list;
        for (EntData* b : boundaries)
            list.Append(b);
        bool ok = true;
        if (!AreCurvesCoplanar(&list, 1)) {
            ShowMessageBox(1, Text(boundaries.size() == 1 ? kNotPlanar : kNotCoplanar),
                           Text(kHatchTitle));
            ok = false;
        } else if (!IsClosedChain(&list, nullptr)) {
            if (gOpenEnds)
                gOpenEnds(&list);
            ok = false;
        } else if (HighlightOverlappingCurves(&list, 1)) {
            ShowMessageBox(1, Text(kOverlapping), Text(kHatchTitle));
            ok = false;
        }
        if (ok) {
            auto* hatch = new HatchClass(pattern);
            hatch->SetSubType(HatchClass::kLinked);
            hatch->SetScale(ToInches(scale), true);
            hatch->SetRotation(rotation);
            openUndo();
            DocEntities()->Add(hatch);
            for (EntData* b : boundaries)
                hatch->AddBoundary(b);
            hatch->Changed();
            hatch->Draw(1);
            hatch->UndoAction(UNDO_REMOVE, 0);
            if (selection) {
                selection->DeselectAll(1);
                selection->SelectEntity(hatch);
            }
            made = true;
        }
    }
    if (undoOpen)
        undo->CloseList();
    Select_RedrawBracket(2);
    return updated > 0 || made ? 1 : 0;
}

// ---- the command -------------------------------------------------------------------------------

void CrossHatchDlg_Command(int16_t command, int16_t argument) {
    if (command == 99 && argument == 99) {
        delete gPalette;
        gPalette = nullptr;
        return;
    }
    HatchPattern_EnsureCurrent(nullptr);
    if (command == 0) {
        if (!gPalette)
            gPalette = new qenCrossHatchDlgC();
        gPalette->DoModal();  // modeless: shown, returns at once
    } else if (command == 1) {
        const HatchPattern& current = CurrentHatchPattern();
        if (current.name[0])
            CrossHatch_Apply(gSelect, current.scale, current.rotation, current, 1);
    }
}

void CrossHatchDlg_RefreshFromSelection(SelectSet* selection) {
    if (gPalette)
        gPalette->LoadFromSelection(selection);
}

qenCrossHatchDlgC* CrossHatchDlg_Palette() { return gPalette; }

CrossHatchOpenEndsReport CrossHatch_InstallOpenEndsReport(CrossHatchOpenEndsReport report) {
    CrossHatchOpenEndsReport before = gOpenEnds;
    gOpenEnds = report;
    return before;
}
