// Layer > Model to Sheet: the wizard, then the drawing view of the selected solids, computed
// with hidden lines and dissolved onto the sheet in one undo step.
#include "app/model_to_sheet.h"

#include <algorithm>
#include <vector>

#include "dialogs/draw_wiz_dlg.h"
#include "document/ent_list.h"
#include "document/link_mgr.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/sheet_setup.h"
#include "files/drawing_view_sheet.h"
#include "input/message_line.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kTextNothingSelected = 3741;
constexpr uint32_t kTextUndo = 2198;
// Pixels of the current view left clear around the solids inside the frame.
constexpr double kFrameMargin = 30.0;

std::vector<EntData*> SelectedSolids() {
    std::vector<EntData*> solids;
    if (!gSelect)
        return solids;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (e && e->IsType(QEN_SOLID) && !e->IsDeleted(255))
            solids.push_back(e);
    }
    return solids;
}

// The frame corners (upper left, lower right) around the solids as the current view shows
// them; false when the view has no pixels.
bool FrameAround(const std::vector<EntData*>& solids, Pt3D* c1, Pt3D* c2) {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (EntData* solid : solids) {
        Pt3D lo, hi;
        solid->GetExtents(2, &lo, &hi);
        for (int i = 0; i < 8; ++i) {
            double px = 0, py = 0;
            gCurrentView->WorldToPixelF((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                        (i & 4) ? hi.z : lo.z, &px, &py);
            left = std::min(left, px - kFrameMargin);
            right = std::max(right, px + kFrameMargin);
            top = std::min(top, py - kFrameMargin);
            bottom = std::max(bottom, py + kFrameMargin);
        }
    }
    if (!(right > left) || !(bottom > top))
        return false;
    gCurrentView->PixelToModelF(left, top, &c1->x, &c1->y, &c1->z);
    gCurrentView->PixelToModelF(right, bottom, &c2->x, &c2->y, &c2->z);
    return true;
}

}  // namespace

int32_t ModelToSheet_Build(const SheetSetup& setup) {
    const std::vector<EntData*> solids = SelectedSolids();
    if (solids.empty() || !gCurrentView || !DocEntities())
        return 0;
    Pt3D c1, c2;
    if (!FrameAround(solids, &c1, &c2))
        return 0;
    auto* view = new AuxViewClass(*gCurrentView, c1, c2);
    view->SetSubType(AUXVIEW_DRAWING);
    view->SetScale(setup.scale);
    view->settings.lineMode = static_cast<int16_t>(setup.wireframeMode);
    view->settings.renderMode = static_cast<int16_t>(setup.shadedMode);
    view->settings.hiddenLineFlag = 1;
    if (setup.applyPenStyles)
        for (int i = 0; i < 5; ++i)
            view->settings.edgePens[i] = SheetSetup_ViewPen(setup.penStyles[i]);
    DocEntities()->Add(view);
    for (EntData* solid : solids)
        LinkMgr::AddLink(solid, view, LINK_AUXVIEW_PARENT, 0, 1);
    const int16_t built = view->RebuildPasses();
    std::vector<EntData*> members;
    view->ForEachViewEntity(LINK_AUXVIEW_CHILD, &members);
    if (!built || members.empty()) {
        // Nothing computed: the view goes again and the document is as it was.
        LinkMgr::UnlinkEntity(view, 0, 0);
        for (EntData* m : members)
            m->SetDeleted(2);
        view->SetDeleted(2);
        return 0;
    }

    UndoList* undo = DocUndo();
    const bool undoOpen = undo && undo->InitList(Menu_Text(kTextUndo).c_str(), 1);
    EntListElement* last = DocEntities()->GetLast();
    ExplodeDrawingView(view);
    LinkMgr::UnlinkEntity(view, 0, 0);
    for (EntData* m : members)
        m->SetDeleted(2);
    view->SetDeleted(2);
    int32_t made = 0;
    for (EntListElement* n = last ? last->GetNext() : nullptr; n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255)) {
            e->UndoAction(UNDO_REMOVE, 0);
            ++made;
        }
    if (undoOpen)
        undo->CloseList();
    if (gSelect)
        gSelect->DeselectAll(1);
    return made;
}

void ModelToSheet_Command() {
    if (!gSelect || gSelect->GetCount() == 0) {
        MsgLine_Show(2, 0, Menu_Text(kTextNothingSelected).c_str());
        return;
    }
    SheetSetup setup;
    DrawingSheet_InitFields(&setup, "", "");
    int16_t accepted = 0;
    {
        qenDrawWizDlgC wizard(&setup, 0, 1);
        accepted = wizard.DoModal();
    }
    if (!accepted || !setup.confirmed)
        return;
    if (ModelToSheet_Build(setup) > 0 && gAppContext)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
}
