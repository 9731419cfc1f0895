// The fixture of the dimension tool suites: a top view of a model window with the message line,
// the entry bar and the selection, the dimension defaults read, and scripted clicks at model
// points.
#pragma once

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dimen_class.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "kernel/kernel_startup.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {

class DimToolTest : public ShellTest {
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
        ASSERT_TRUE(KernelStart());
        PREFS_CreateStore();
        // The clicks land on grid points, as with the shipped settings' grid snap.
        DraftAsst::SetSnapEnabled(SNAP_GRID, 1, 0);
        gBreakFlag = 0;
        PumpAllPending();
        SelectDrawWindow(gAppContext->activeWindow, 0);
        window_ = w32::HWND(Win_GetAppWindow(gAppContext->activeWindow));
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        DimStdDefs_Create();
        ReadDimensionDefaults();
    }
    void TearDown() override {
        EntryBar_SetHandler(nullptr, 1);
        Select_Destroy();
        EntryBar_SetExists(false);
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    template <class T>
    static T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && d->IsDeleted(255) == 0)
                out.push_back(d);
        return out;
    }
    // The history and every entity gone, for the next case.
    static void ClearDocument() {
        DocUndo()->ClearAll();
        if (gSelect)
            gSelect->DeselectAll(1);
        EntryBar_SetEntity(nullptr);
        while (EntListElement* n = EntListClass::GetFirst(DocEntities())) {
            EntData* e = n->GetEnt();
            DocEntities()->RemoveEnt(e);
            LinkMgr::UnlinkEntity(e, 0, 0);
            delete e;
        }
        DimTool_SetLastCreated(nullptr);
    }
    static int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : -1; }
    static std::string UndoName() {
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        return top ? top->name : "";
    }
    static std::string Text(uint32_t id) {
        std::string s = gIString->GetString(id);
        gIString->ReleaseString(id);
        return s;
    }
    static w32::POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // A click at a model point, the pointer coming from a little aside.
    void ClickAt(const Pt3D& p) {
        const w32::POINT px = PixelOf(p);
        driver().Move(window_, px.x + 3, px.y + 3).Move(window_, px.x, px.y);
        driver().Click(window_, px.x, px.y);
    }
    void MoveTo(const Pt3D& p) {
        const w32::POINT px = PixelOf(p);
        for (int k = 6; k >= 0; k -= 2)
            driver().Move(window_, px.x + k, px.y + k);
    }
    // Runs the tool until the script ends with Escape.
    void RunTool() { RunTool(SmartDimensionTool); }
    // Runs the given tool the same way.
    void RunTool(void (*tool)()) {
        gBreakFlag = 0;
        EVT_TestInputFlag(-1);
        driver().Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run([tool] { tool(); }));
        gBreakFlag = 0;
    }

    w32::HWND window_ = nullptr;
};

}  // namespace zdtest
