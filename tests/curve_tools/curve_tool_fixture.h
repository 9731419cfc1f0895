// The fixture of the curve tools' tests: a frame with one document window, the message line
// and the value-entry bar, the selection and the drafting assistant, and small helpers.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "curve_tools/crv_tool_lines.h"
#include "curves/line_class.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {

using Texts = std::vector<char>;

// Brings up an application shell with one active model window, then gives tests short ways to add
// lines, type into the bar and read back the result. SetUp builds from the outside in: the base
// shell and its texts, the frame, the message line, the window, then the entry bar and the
// selection, and it finally selects the window for drawing so that a current view and an undo list
// exist. The helpers work on that global document and view, so they are usable between SetUp and
// TearDown.
class CurveToolFixture : public ShellTest {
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
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        Select_Create();
        gBreakFlag = 0;
        PumpAllPending();
        SelectDrawWindow(gAppContext->activeWindow, 0);
        ASSERT_NE(gCurrentView, nullptr);
        ASSERT_NE(DocUndo(), nullptr);
    }
    void TearDown() override {
        // The bar's handler is dropped first, while the bar still counts as existing, so no tool
        // callback stays attached to a bar that is gone.
        EntryBar_SetHandler(nullptr, 1);
        Select_Destroy();
        EntryBar_SetExists(false);
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    // The eight field texts of the record, with one field replaced.
    static Texts LineTexts(int field = -1, const char* text = nullptr) {
        // The record is one flat buffer of equal slots: field 3 starts at 3 * kEntryBarTextSize.
        // Filling it with zeros and copying at most the slot size less one keeps a terminator in
        // each slot.
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (int i = 0; i < kLineFields; ++i) {
            std::string s = std::to_string(CrvTool_LineRecord()[i]);
            if (i == field)
                s = text;
            std::strncpy(&t[i * kEntryBarTextSize], s.c_str(), kEntryBarTextSize - 1);
        }
        return t;
    }
    static void Type(int field, const char* text) {
        Texts t = LineTexts(field, text);
        CrvTool_LineFieldsChanged(t.data(), nullptr, static_cast<int16_t>(field), 0);
    }
    static std::string TopUndoName() {
        // An empty undo list gives an empty name, so a test's comparison fails instead of reading
        // through null.
        return DocUndo()->TopUndoCmd() ? DocUndo()->TopUndoCmd()->name : "";
    }
    static Pt3D P(const EntData* e, int i) {
        Pt3D p;
        e->GetPts(&p, i);
        return p;
    }
    static void ExpectPt(const Pt3D& p, double x, double y, double z) {
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
        EXPECT_NEAR(p.z, z, 1e-9);
    }
    static size_t LiveOf(int32_t type) {
        size_t n = 0;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsType(type);
        return n;
    }
    static CrvLineEnd EndAt(const Pt3D& p, int16_t kind, EntData* curve) {
        CrvLineEnd e;
        e.pos = p;
        e.kind = kind;
        e.curve = curve;
        // The screen position comes from the current view, so a view must be selected before an
        // end is made.
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &e.sx, &e.sy);
        return e;
    }
    // The text of a field of the entry bar's edit.
    static std::string FieldText(int field) {
        char text[256] = {};
        w32::GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
};

}  // namespace zdtest
