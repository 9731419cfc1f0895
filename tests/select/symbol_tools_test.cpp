// The symbol commands in a model window: a new symbol is edited on its own layers with its own
// undo history; what stays on the construction layer becomes its members when the corner is
// clicked; deleting a symbol with instances asks and is one undo step; closing the window while
// editing gives the document its history back first.
#include "select/symbol_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/recording_draw.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "display/doc_window.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/symbol_layers.h"
#include "document/undo/undo_list.h"
#include "drafting/symbol_class.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"

namespace zdtest {
namespace {

class SymbolToolsTest : public ViewToolsTest {
protected:
    // A line added as a command adds it (its own undo step).
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocUndo()->InitList("Line", 1);
        DocEntities()->Add(line);
        line->UndoAction(UNDO_REMOVE, 0);
        DocUndo()->CloseList();
        return line;
    }
    w32::RECT Client() const {
        w32::RECT r{};
        w32::GetClientRect(hwnd, &r);
        return r;
    }
    SymbolClass* Place(SymbolClass* d, const Pt3D& at) {
        const double scale[3] = {1, 1, 1}, rotation[3] = {0, 0, 0};
        SymbolClass* s = SymbolClass_NewInstance(d, 1, &at, 0, scale, rotation);
        DocEntities()->Add(s);
        s->Changed();
        return s;
    }
};

TEST_F(SymbolToolsTest, ANewSymbolIsEditedOnItsLayersAndTheCornerEndsIt) {
    LayerClass* layers = DocLayers();
    const uint16_t before = layers->GetCurrentLayer();
    const int32_t hiddenLayer = layers->AddLayer("Hidden", 0);
    ASSERT_GE(hiddenLayer, 0);
    layers->SetVisible(static_cast<uint16_t>(hiddenLayer), false);
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    UndoList* documentUndo = DocUndo();
    UndoCommand* documentTop = documentUndo->TopUndoCmd();

    SymbolToolEvent(20);
    SymbolClass* d = SymbolTool_EditedDefinition();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(gBreakFlag, 1);
    gBreakFlag = 0;
    EXPECT_EQ(gDocument->symbolEditing, 1);
    EXPECT_EQ(CountSymbolDefinitions(), 1);
    const uint16_t con = CreateSymbolConLayer();
    EXPECT_EQ(layers->GetCurrentLayer(), con);
    EXPECT_EQ(static_cast<uint16_t>(d->Header.layer), con);
    EXPECT_FALSE(layers->IsVisible(before));
    EXPECT_NE(DocUndo(), documentUndo);

    // Drawn inside: one kept, one deleted again, one moved to another layer.
    LineClass* kept = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* dropped = AddLine(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    LineClass* moved = AddLine(Pt3D(0, 2, 0), Pt3D(2, 2, 0));
    EXPECT_EQ(static_cast<uint16_t>(kept->Header.layer), con);
    dropped->SetDeleted(2);
    moved->Header.layer = static_cast<int16_t>(before);
    // Undo reaches only what was done inside: the moved line's step, not the document's.
    LineClass* undone = AddLine(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    Undo_DoUndo(1);
    EXPECT_NE(undone->IsDeleted(255), 0);
    EXPECT_EQ(kept->IsDeleted(255), 0);

    const w32::RECT r = Client();
    // Inside the corner's square but in its clear middle: not the corner.
    EXPECT_EQ(SymbolEdit_DoneCorner(static_cast<int16_t>(r.right - 80),
                                    static_cast<int16_t>(r.bottom - 80), 0),
              0);
    EXPECT_NE(SymbolTool_EditedDefinition(), nullptr);
    EXPECT_EQ(SymbolEdit_DoneCorner(static_cast<int16_t>(r.right - 10),
                                    static_cast<int16_t>(r.bottom - 10), 0),
              1);
    EXPECT_EQ(SymbolTool_EditedDefinition(), nullptr);
    EXPECT_EQ(gDocument->symbolEditing, 0);
    EXPECT_EQ(d->Members(), std::vector<EntData*>{kept});
    for (EntData* e : {static_cast<EntData*>(kept), static_cast<EntData*>(d)}) {
        EXPECT_EQ(e->Header.layer, SYMBOL_HIDDEN_LAYER);
        EXPECT_EQ(e->Header.shown, 0);
    }
    EXPECT_EQ(DocUndo(), documentUndo);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), documentTop);
    EXPECT_EQ(layers->GetCurrentLayer(), before);
    EXPECT_TRUE(layers->IsVisible(before));
    EXPECT_FALSE(layers->IsVisible(static_cast<uint16_t>(hiddenLayer)));
    // No corner while nothing is edited.
    EXPECT_EQ(SymbolEdit_DoneCorner(static_cast<int16_t>(r.right - 10),
                                    static_cast<int16_t>(r.bottom - 10), 0),
              0);

    // Editing it again shows the members on the display layer; the corner ends it again.
    SetCurrentSymbolIndex(0);
    SymbolToolEvent(21);
    gBreakFlag = 0;
    ASSERT_EQ(SymbolTool_EditedDefinition(), d);
    EXPECT_EQ(kept->Header.shown, 1);
    EXPECT_EQ(kept->Header.layer, GetSymbolDisLayer());
    EndSymbolEdit();
    EXPECT_EQ(d->Members(), std::vector<EntData*>{kept});
    EXPECT_EQ(kept->Header.shown, 0);
}

TEST_F(SymbolToolsTest, DeletingASymbolWithInstancesAsksAndIsOneUndoStep) {
    SymbolClass* d = nullptr;
    SymbolClass_CreateDefinition(&d, Pt3D(0, 0, 0), "Gone");
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(member);
    LinkMgr::AddLink(member, d, LINK_SYMBOL, 0, 3);
    std::vector<SymbolClass*> instances = {Place(d, Pt3D(0, 0, 0)), Place(d, Pt3D(5, 0, 0)),
                                           Place(d, Pt3D(9, 0, 0))};
    SetCurrentSymbolIndex(0);
    auto all = [&] {
        std::vector<EntData*> out = {d, member};
        out.insert(out.end(), instances.begin(), instances.end());
        return out;
    };
    MSGBOX_Reset();
    MSGBOX_ScriptAnswer(0);
    SymbolToolEvent(22);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(698));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Menu_Text(699));
    for (EntData* e : all())
        EXPECT_EQ(e->IsDeleted(255), 0) << "Cancel changes nothing";
    UndoCommand* top = DocUndo()->TopUndoCmd();

    MSGBOX_ScriptAnswer(1);
    SymbolToolEvent(22);
    for (EntData* e : all())
        EXPECT_NE(e->IsDeleted(255), 0);
    EXPECT_EQ(CountSymbolDefinitions(), 0);
    EXPECT_NE(DocUndo()->TopUndoCmd(), top);
    Undo_DoUndo(1);
    for (EntData* e : all())
        EXPECT_EQ(e->IsDeleted(255), 0) << "one Undo brings all back";
    EXPECT_EQ(DocUndo()->TopUndoCmd(), top);

    // A symbol without instances goes without a question.
    SymbolClass* lone = nullptr;
    SymbolClass_CreateDefinition(&lone, Pt3D(0, 0, 0), "Lone");
    SetCurrentSymbolIndex(1);
    MSGBOX_Reset();
    SymbolToolEvent(22);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_NE(lone->IsDeleted(255), 0);
}

TEST_F(SymbolToolsTest, ClosingTheWindowWhileEditingEndsTheEditingFirst) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    NewSymbol();
    ASSERT_NE(SymbolTool_EditedDefinition(), nullptr);
    AddLine(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    DrawWindow_CloseById(window);
    EXPECT_EQ(SymbolTool_EditedDefinition(), nullptr);
    EXPECT_EQ(gDocument, nullptr);
}

TEST_F(SymbolToolsTest, ThePreviewKeepsABaseMarkOutsideTheMembersAtTheBoxsEdge) {
    SymbolClass* d = nullptr;
    SymbolClass_CreateDefinition(&d, Pt3D(-20, 2, 0), "Offset");
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 5, 0));
    member->Header.shown = 0;
    DocEntities()->Add(member);
    LinkMgr::AddLink(member, d, LINK_SYMBOL, 0, 3);
    SetCurrentSymbolIndex(0);
    DrawTarget* before = DrawOut_Install(&TestDraw());
    TestDraw_Clear();
    DrawSymbolPreview(100, 100, 300, 200, 0);
    DrawOut_Install(before);
    // The box is the members' box grown by a fifth of its diagonal each way: x -2 to 12; the
    // base point, far left of it, is marked one hundredth of the box inside its left side.
    const std::vector<DrawEvent> marks = TestDraw_EventsOf(DrawEventKind::PointMark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].points[0].x, -2 + 0.14, 1e-6);
    EXPECT_NEAR(marks[0].points[0].y, 2, 1e-6);
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty()) << "the member is drawn";
    // The window's view is left as it was, and normal drawing shows only the base point again.
    TestDraw_Clear();
    DrawOut_Install(&TestDraw());
    d->DrawGeometry(1);
    DrawOut_Install(before);
    ASSERT_EQ(TestDraw_EventsOf(DrawEventKind::PointMark).size(), 1u);
    EXPECT_NEAR(TestDraw_EventsOf(DrawEventKind::PointMark)[0].points[0].x, -20, 1e-9);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

}  // namespace
}  // namespace zdtest
