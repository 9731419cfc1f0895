// The draft and parting pages of the Edit Object palette. The draft page keeps the face ids of
// its lines and finds their records again when it writes; its face mark is drawn in inverting
// mode, so drawing it a second time takes it off, and it is taken off only on the picture it
// was drawn on (a window drawn again since has lost it already).
#include "dialogs/edit_object/features/draft_parting_pages.h"

#include <cmath>
#include <cstdio>

#include "base/istring.h"
#include "base/text_utils.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/feature_page_fields.h"
#include "display/views/view_commands.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "model/gei_queries.h"
#include "platform/w32/user.h"
#include "prefs/select_prefs_group.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/features/feature_classes.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr double kSame = 1e-8;
constexpr uint32_t kFaceText = 2270;
constexpr uint32_t kNoFaceTitle = 2178;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

// The solid a feature is shown as: the end of its chain.
EntData* Displayed(SolidClass* solid) {
    EntData* shown = solid ? WalkFeatureChain(solid, 0, 0, 0) : nullptr;
    return shown ? shown : solid;
}

}  // namespace

// ---- drafts -------------------------------------------------------------------------------------

qenSolDraftEditPage::qenSolDraftEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    FeaturePage_Put(this, new qenGroupControl(dialog, kGroup, 0, IStringRef(2464).Text(),
                                              {0, 1, 194, 217}));
    FeaturePage_Label(this, -1, 1555, {7, 21, 37, 34});
    FeaturePage_Float(this, kAngle, {41, 17, 118, 40}, true);
    FeaturePage_Put(this, new qenListControl(dialog, kList, 0x10000000u, {2, 45, 190, 213}, 0));
}

qenSolDraftEditPage::~qenSolDraftEditPage() { Mark(false); }

SolidClass* qenSolDraftEditPage::One() {
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? FeaturePage_SolidOfKind(live[0], kSolidKind) : nullptr;
}

qenListControl* qenSolDraftEditPage::ListBox() const {
    return dynamic_cast<qenListControl*>(
        const_cast<qenSolDraftEditPage*>(this)->FindControl(kList));
}

void qenSolDraftEditPage::Activate(int16_t show, int16_t focus) {
    if (!show)
        Mark(false);
    qenSolidEditPage::Activate(show, focus);
    if (show && current_ >= 0)
        Mark(true);
}

void qenSolDraftEditPage::Reset() {
    Mark(false);
    qenSolidEditPage::Reset();
    current_ = -1;
    entries_.clear();
}

int16_t qenSolDraftEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || ListedCount() > 0 || !FeaturePage_SolidOfKind(e, kSolidKind))
        return Refuse();
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kAngle))
        f->LoadValue(0.0);
    List(e);
    return 1;
}

int16_t qenSolDraftEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (!base)
        return base;
    Mark(false);
    current_ = -1;
    entries_.clear();
    SolidClass* solid = One();
    if (solid && solid->GetParamCount() > 0) {
        // The solid is drawn plain while it stays selected, so that the face mark shows on it.
        if (EntData* shown = Displayed(solid)) {
            const uint8_t was = static_cast<uint8_t>(shown->IsHighlighted(255));
            shown->SetHighlighted(0);
            shown->Draw(5);
            shown->SetHighlighted(was ? was : 1);
        }
        for (int32_t i = 0; i < solid->GetParamCount(); ++i) {
            const SolidParam* record = solid->GetParamAt(i);
            if (!record)
                continue;
            Entry entry;
            entry.faceId = record->paramId;
            int32_t reference = 0;
            double angle = 0.0;
            if (TaperSolidClass::GetFaceParam(solid, entry.faceId, &reference, &angle)) {
                entry.referenceId = reference;
                entry.loaded = entry.current = angle;
            }
            entries_.push_back(entry);
        }
    }
    qenListControl* list = ListBox();
    if (!list)
        return base;
    if (entries_.empty()) {
        list->ResetList();
        return base;
    }
    Fill();
    list->SetCurSel(0);
    SelectionChanged();
    return base;
}

void qenSolDraftEditPage::Fill() {
    qenListControl* list = ListBox();
    if (!list)
        return;
    int16_t top = 0;
    list->GetTopIndex(&top);
    list->ResetList();
    if (ListedCount() == 1) {
        for (const Entry& entry : entries_) {
            char angle[64] = {};
            const char* text = std::fabs(entry.current) < kSame
                                   ? ""
                                   : FormatAngleText(entry.current, 6, angle, sizeof angle);
            char line[256];
            std::snprintf(line, sizeof line, "%s_%04ld  %s", IStringRef(kFaceText).Text(),
                          static_cast<long>(entry.faceId), text ? text : "");
            list->Add(line);
        }
    }
    list->SetTopIndex(top);
}

bool qenSolDraftEditPage::StoreField() {
    if (current_ < 0 || current_ >= static_cast<int32_t>(entries_.size()))
        return false;
    qenFloatControl* field = FeaturePage_FloatOf(this, kAngle);
    double value = 0.0;
    const bool changed = field && field->GetValueOrDefault(&value);
    if (field && !field->IsMixed())
        entries_[static_cast<size_t>(current_)].current = value;
    return changed;
}

void qenSolDraftEditPage::SelectionChanged() {
    qenListControl* list = ListBox();
    qenDialog* dialog = GetDialog();
    if (!list || !dialog)
        return;
    list->SetRedraw(0);
    int16_t index = -1;
    const bool named = list->GetSelectedIndex(&index, nullptr, 0) && index >= 0 &&
                       index < static_cast<int16_t>(entries_.size());
    if (named) {
        char title[128];
        std::snprintf(title, sizeof title, "%s %ld / %ld", IStringRef(kFaceText).Text(),
                      static_cast<long>(index + 1), static_cast<long>(entries_.size()));
        dialog->SetItemText(kGroup, title);
        if (index != current_) {
            Mark(false);
            if (StoreField()) {
                Fill();
                list->SetCurSel(index);
            }
            if (qenFloatControl* f = FeaturePage_FloatOf(this, kAngle))
                f->LoadValue(entries_[static_cast<size_t>(index)].current);
            current_ = index;
            Mark(true);
        }
    } else {
        Mark(false);
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kAngle))
            f->SetTextByProgram("");
        current_ = -1;
        dialog->SetItemText(kGroup, IStringRef(kNoFaceTitle).Text());
    }
    list->SetRedraw(1);
}

void qenSolDraftEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kList)
        return;
    if (event->reason == kEvListDblClk) {
        if (auto* f = dynamic_cast<qenEditControl*>(FindControl(kAngle))) {
            f->SetFocus(1);
            f->SelectAll();
        }
        event->handled = 1;
    } else if (event->reason == kEvSelChange) {
        SelectionChanged();
        event->handled = 1;
    }
}

int32_t qenSolDraftEditPage::MarkedFace() const {
    const bool onPicture = marked_.drawn && marked_.picture == View_DrawViewCount() &&
                           Win_GetAppWindow(marked_.window) != nullptr;
    return onPicture ? marked_.faceId : 0;
}

void qenSolDraftEditPage::DrawMark() {
    auto* solid = dynamic_cast<SolidClass*>(EntEdit_FindEntity(marked_.solidId));
    EntData* shown = Displayed(solid);
    if (!shown || marked_.window < 0 || !Win_GetAppWindow(marked_.window))
        return;
    SelectDrawWindow(marked_.window, 0);
    if (const qenSelectPrefsGroup* prefs = PREFS_GetSelectGroup()) {
        RGB8 colour = prefs->GetSelectColor();
        W2D_SetColor(&colour);
    }
    W2D_SetPen(2, 1, 1);
    GEI_HighlightSubEntity(marked_.faceId, shown, 0);
    W2D_SetPen(1, 1, 1);
}

void qenSolDraftEditPage::Mark(bool on) {
    // A window drawn again (or closed) since the mark went on has taken it off already:
    // drawing it again would put it back.
    if (marked_.drawn && MarkedFace() == 0)
        marked_.drawn = false;
    if (on == marked_.drawn)
        return;
    if (!on) {
        DrawMark();
        const int16_t active = ActiveWindow();
        if (active >= 0 && active != marked_.window)
            SelectDrawWindow(active, 0);
        marked_.drawn = false;
        return;
    }
    SolidClass* solid = One();
    const int16_t window = ActiveWindow();
    if (!solid || current_ < 0 || current_ >= static_cast<int32_t>(entries_.size()) ||
        window < 0 || !Win_GetAppWindow(window))
        return;
    if (Win_HasPendingPaint(window))
        if (w32::HWND hwnd = Win_GetAppWindow(window))
            w32::UpdateWindow(hwnd);
    marked_.window = window;
    marked_.solidId = solid->GetId();
    marked_.faceId = entries_[static_cast<size_t>(current_)].faceId;
    DrawMark();
    marked_.drawn = true;
    marked_.picture = View_DrawViewCount();
}

void qenSolDraftEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kAngle}))
        return;
    StoreField();
    SolidClass* solid = One();
    if (!solid)
        return;
    Mark(false);
    solid->UndoAction(6, 0);
    for (const Entry& entry : entries_)
        if (std::fabs(entry.current - entry.loaded) >= kSame && solid->FindParam(entry.faceId))
            TaperSolidClass::SetFaceParam(solid, entry.faceId, -1, entry.current);
    LinkMgr::PropagateChange(1, solid);
}

// ---- partings -----------------------------------------------------------------------------------

qenSolPartingEditPage::qenSolPartingEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    FeaturePage_Label(this, -1, 2465, {2, 4, 62, 17});
    FeaturePage_Float(this, kFirst, {67, 1, 195, 24}, true);
    FeaturePage_Label(this, -1, 2466, {2, 29, 62, 42});
    FeaturePage_Float(this, kSecond, {67, 25, 195, 48}, true);
}

qenSolPartingEditPage::~qenSolPartingEditPage() = default;

int16_t qenSolPartingEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    SolidClass* parting = FeaturePage_SolidOfKind(e, kSolidKind);
    if (!applicable || !parting)
        return Refuse();
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kFirst))
        f->AddValue(parting->Dim[0]);
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kSecond))
        f->AddValue(parting->Dim[1]);
    List(e);
    return 1;
}

void qenSolPartingEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kFirst, kSecond}))
        return;
    double first = 0.0, second = 0.0;
    qenFloatControl* f1 = FeaturePage_FloatOf(this, kFirst);
    qenFloatControl* f2 = FeaturePage_FloatOf(this, kSecond);
    const bool newFirst = f1 && f1->GetValueOrDefault(&first);
    const bool newSecond = f2 && f2->GetValueOrDefault(&second);
    if (!newFirst && !newSecond)
        return;
    for (EntData* e : LiveEntities()) {
        SolidClass* parting = FeaturePage_SolidOfKind(e, kSolidKind);
        if (!parting)
            continue;
        parting->UndoAction(6, 0);
        if (newFirst)
            parting->Dim[0] = first;
        if (newSecond)
            parting->Dim[1] = second;
        LinkMgr::PropagateChange(1, parting);
    }
}
