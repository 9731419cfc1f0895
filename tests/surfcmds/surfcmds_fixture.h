// Fixture of the surface commands' tests: a frame with the message line and the entry bar, one
// model window with its view, the selection set, the kernel and the language texts; helpers
// that add curves, select them and read back the surfaces made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "display/draw_window_ops.h"
#include "kernel/kernel_ids.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_cmd_curves.h"
#include "surfcmds/surf_cmd_skins.h"
#include "surfcmds/surf_palette.h"
#include "views/view_class.h"

namespace zdtest {

class SurfCmdTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EntryBar_SetExists(true);
        Select_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        DraftAsst::SetFlag(0, 0);
        DraftAsst::SetFlag(1, 0);
        GEI_ResetIdCounter();
        ASSERT_TRUE(KernelStart());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gBreakFlag = 0;
        MSGBOX_Reset();
        PumpAllPending();
        window_ = w32::HWND(Win_GetAppWindow(gAppContext->activeWindow));
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
    }
    void TearDown() override {
        EntryBar_SetHandler(nullptr, 0);
        EntryBar_SetExists(false);
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }

    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Add(new LineClass(a, b)); }
    CircleClass* Circle(const Pt3D& centre, double radius) {
        return Add(new CircleClass(centre, radius, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360));
    }
    // The entities selected in order, as whole-entity picks.
    static void Select(const std::vector<EntData*>& entities) {
        gSelect->DeselectAll(0);
        for (EntData* e : entities)
            gSelect->SelectEntity(e, 0, 1, 0);
    }
    // A pick of a surface's edge (the item's first index is the edge id).
    static void SelectEdge(ASurfClass* surface, int32_t edgeId) {
        SelHit hit;
        hit.entity = surface;
        hit.kind = 5;
        hit.drawNow = 0;
        hit.indices[0] = edgeId;
        hit.indexCount = 1;
        gSelect->AddItem(&hit, 1, 1);
    }
    // A ruled surface between two lines, in the document, with its display curves.
    ASurfClass* RuledSheet(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1) {
        EntData* l1 = Line(a0, a1);
        EntData* l2 = Line(b0, b1);
        auto* s = new ASurfClass();
        s->SetSubType(11);
        for (int i = 0; i < 4; ++i)
            s->Dimension[i] = 1.0;
        LinkMgr::AddLink(l1, s, LINK_RULED_SURF, 0, 1);
        LinkMgr::AddLink(l2, s, LINK_RULED_SURF, 0, 1);
        EXPECT_EQ(s->Regenerate(), 1);
        DocEntities()->Add(s);
        EXPECT_EQ(s->EnsureDisplayData(), 1);
        return s;
    }
    static int32_t EdgeIdOf(ASurfClass* s, int32_t i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves.GetItem(i)));
        return c ? c->GetEdgeId() : -1;
    }

    // The undeleted surfaces of the document of a kind (255 any), in list order.
    static std::vector<ASurfClass*> Surfaces(int kind = 255) {
        std::vector<ASurfClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(QEN_ASURFACE) &&
                                          (kind == 255 || e->IsSubType(255) == kind))
                out.push_back(static_cast<ASurfClass*>(e));
        return out;
    }
    // Edge curves (kernel curves of subtype 1) in the document.
    static int32_t EdgeCurvesInDocument() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (EntData* d = e->GetEnt(); d && !d->IsDeleted(255) && d->IsType(QEN_ACURVE) &&
                                          d->IsSubType(1))
                ++n;
        return n;
    }
    static int32_t Entities() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
    static int32_t Children(EntData* e) {
        int32_t n = 0;
        LinkMgr::ForEachChild(
            e->Links, 255, [](EntData*, void* c) -> int16_t { ++*static_cast<int32_t*>(c); return 1; },
            &n);
        return n;
    }
    static std::vector<EntData*> Parents(EntData* child, uint8_t link) {
        std::vector<EntData*> out;
        for (int32_t n = 1;; ++n) {
            EntData* p = nullptr;
            if (!LINK_GetPLink(child->Links, link, n, &p) || p == nullptr)
                break;
            out.push_back(p);
        }
        return out;
    }
    static double Area(EntData* e) {
        double a = -1.0;
        EXPECT_TRUE(GEI_GetArea(e, &a));
        return a;
    }
    static int32_t UndoDepth() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    static std::string UndoName() {
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        return top ? top->name : "";
    }
    static std::string Text(uint32_t id) { return SurfCmd_Text(id); }
    // Entry-bar texts with one field.
    static void TypeAngle(const char* text, int16_t reason = 0) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        snprintf(texts, kEntryBarTextSize, "%s", text);
        SurfCmd_RevolutionAngleTyped(texts, nullptr, 0, reason);
    }

    w32::HWND window_ = nullptr;
};

}  // namespace zdtest
