// Fixture of the solid commands' tests: a frame with the message line, the message bar with
// the value-entry bar, one document window with its view, the selection set and the language
// texts; clicks go to the window through the headless session.
#pragma once

#include "app/shell_fixture.h"

#include <cmath>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "display/draw_window_ops.h"
#include "display/repaint.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/prefs_store.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {

class SolidCmdTest : public ShellTest {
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
        // The pixels' own points: the assistant neither tracks nor snaps.
        DraftAsst::SetFlag(0, 0);
        DraftAsst::SetFlag(1, 0);
        GEI_ResetIdCounter();
        SolidPrim_EnsureRegistered();
        ASSERT_TRUE(KernelStart());
        PREFS_CreateStore();
        gBreakFlag = 0;
        MSGBOX_Reset();
        PumpAllPending();
        window_ = w32::HWND(Win_GetAppWindow(gAppContext->activeWindow));
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
    }
    void TearDown() override {
        EntryBar_SetExists(false);
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }

    // The view looking from the iso corner (7) or from the top (3) at a box around the origin.
    static void UseView(int16_t orientation) {
        gCurrentView->SetStandardOrientation(orientation, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    }
    // The pixel of a model point and the work-plane point under a pixel.
    static w32::POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    static Pt3D At(w32::POINT px) {
        Pt3D p;
        EXPECT_TRUE(DraftAsst::PixelPoint(static_cast<int16_t>(px.x), static_cast<int16_t>(px.y), &p));
        return p;
    }
    // The point of the plane z = 0 under a pixel, along the line of sight (the view is not
    // in perspective).
    static Pt3D OnGround(w32::POINT px) {
        Pt3D p;
        gCurrentView->PixelToModelF(px.x, px.y, &p.x, &p.y, &p.z);
        const Pt3D d = gCurrentView->ViewDirection();
        return p - d * (p.z / d.z);
    }
    // A click at the pixel of a model point (with a move there first).
    void ClickAt(const Pt3D& p) {
        const w32::POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y);
    }
    void MoveTo(const Pt3D& p) {
        const w32::POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y);
    }

    // The solids of the document that are not deleted, in list order.
    static std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        EXPECT_TRUE(GEI_MassProperties(solid, record));
        return record[0];
    }
    static std::vector<int32_t> FaceIds(SolidClass* solid) {
        qenList ids(sizeof(int32_t), 16);
        GEI_GetEntityIds(solid, 1, &ids);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < ids.GetCount(); ++i)
            out.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
        return out;
    }
    static std::string UndoName() {
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        return top ? top->name : "";
    }
    static std::string Text(uint32_t id) {
        std::string s = gIString->GetString(id);
        gIString->ReleaseString(id);
        return s;
    }

    w32::HWND window_ = nullptr;
};

}  // namespace zdtest
