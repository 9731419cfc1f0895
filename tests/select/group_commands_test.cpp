// The Group submenu's commands in a model window: Group of the selection (left-out entities
// with point references, the group's pen and display byte, one undo step), Ungroup with its
// two questions, Lock against picks and Select All, Unlock by a pick, and what each does
// without a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "solids/features/boolean_regen.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "prefs/prefs_store.h"
#include "select/group_commands.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Gives every test an open model window with a message line and a selection set, so a test can
// build lines from pixel positions and call Group_MenuCommand as the menu would. The helpers put
// lines straight into the document without an undo step, which is why the tests can count undo
// steps exactly: after one command the count is 1.
class GroupCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        PumpAllPending();
        // The handle is the target of the scripted click in the unlock test. The view is checked
        // too, because Model goes through it for every point.
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        Select_Create();
        // A store that already exists is kept.
        if (!gPrefsStore)
            PREFS_CreateStore();
        // Clears recorded questions and scripted answers, so a test counts only the questions its
        // own command asks.
        MSGBOX_Reset();
    }
    // The message line goes and the flags drop back to 0 while the shell is still up; the base
    // class tears that down last.
    void TearDown() override {
        MessageLine_Delete();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Goes through the current view, so the pixel numbers given to Line can be reused in Click: a
    // line at y 100 is hit by a click at y 100.
    Pt3D Model(int px, int py) const {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        return p;
    }
    // A line between two window pixels, in the document, selected when asked.
    LineClass* Line(int x1, int y1, int x2, int y2, bool selected = true) {
        auto* line = new LineClass(Model(x1, y1), Model(x2, y2));
        DocEntities()->Add(line);
        line->Changed();
        if (selected)
            gSelect->SelectEntity(line);
        UpdateAllExtents(1);
        return line;
    }
    // Walks the entity list in order and skips groups flagged as deleted. An undone or dissolved
    // group therefore counts as gone here, and back() is the group made last.
    static std::vector<GroupClass*> Groups() {
        std::vector<GroupClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* g = dynamic_cast<GroupClass*>(n->GetEnt()); g && !g->IsDeleted(255))
                out.push_back(g);
        return out;
    }
    // Works on a copy of the filter, so accepting locked entities for one pick leaves the
    // selection's own filter as it was. The pick box reaches 3 pixels each way: (100, 100) gives
    // 97, 97, 103, 103.
    bool Click(int x, int y, bool locked = false) {
        SelFilter f = gSelect->filter;
        f.pickLocked = locked ? 1 : 0;
        const int16_t rect[4] = {static_cast<int16_t>(x - 3), static_cast<int16_t>(y - 3),
                                 static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3)};
        return gSelect->PickAtPoint(&f, rect, 1, 1, 0, "");
    }
    HWND window_ = nullptr;
};

TEST_F(GroupCommandsTest, WithoutASelectionGroupUngroupAndLockSayItAndChangeNothing) {
    LineClass* line = Line(50, 50, 200, 50, false);
    const std::string text = Menu_Text(696);
    ASSERT_FALSE(text.empty());
    // Item 4, Unlock, is left out because it does its own picking and needs no selection.
    for (int16_t item : {1, 2, 3}) {
        SCOPED_TRACE(item);
        // Overwrites the text of the previous round; otherwise items 2 and 3 could pass on the
        // message that item 1 left behind.
        MsgLine_Show(1, 0, "before");
        Group_MenuCommand(item);
        EXPECT_EQ(std::string(MsgLine_GetShown()), text);
        EXPECT_TRUE(Groups().empty());
        EXPECT_EQ(line->Header.locked, 0);
        EXPECT_TRUE(DocUndo()->IsUndoEmpty());
    }
}

TEST_F(GroupCommandsTest, GroupTakesTheSelectionWithoutPointReferencesInOneUndoStep) {
    LineClass* a = Line(50, 50, 200, 50);
    LineClass* b = Line(50, 100, 200, 100);
    LineClass* c = Line(50, 150, 200, 150);
    LineClass* referenced = Line(50, 200, 200, 200);
    // The line stays selected like the others, so only its reference can keep it out of the group.
    referenced->AddRef(0, 1);
    // The first line keeps the byte it was built with, so the group must skip it and take 3 from
    // b, neither the last nor the largest value.
    b->AuxByte = 3;
    c->AuxByte = 5;
    Group_MenuCommand(1);
    ASSERT_EQ(Groups().size(), 1u);
    GroupClass* g = Groups()[0];
    EXPECT_EQ(g->IsSubType(255), 1);
    EXPECT_EQ(g->Members(), (std::vector<EntData*>{a, b, c}));
    EXPECT_EQ(g->AuxByte, 3) << "the first non-zero display byte";
    for (EntData* e : {a, b, c}) {
        EXPECT_EQ(e->Header.consumed, 2);
        EXPECT_EQ(e->Header.groupKind, 1);
        EXPECT_EQ(e->IsHighlighted(255), 0);
    }
    EXPECT_EQ(referenced->Header.consumed, 0);
    EXPECT_NE(gSelect->FindItem(g), -1) << "the group is selected";
    // Making the group, consuming three members and changing the selection all count as a single
    // step.
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, Menu_Text(914).c_str());

    Undo_DoUndo(0);
    EXPECT_TRUE(Groups().empty());
    for (EntData* e : {a, b, c})
        EXPECT_EQ(e->Header.consumed, 0);
    Undo_DoRedo(0);
    ASSERT_EQ(Groups().size(), 1u);
    for (EntData* e : {a, b, c})
        EXPECT_EQ(e->Header.consumed, 2);
}

TEST_F(GroupCommandsTest, ASelectionOfReferencedEntitiesMakesNoGroupAndNoHistory) {
    // Four selected lines, at y 50, 90, 130 and 170, each with a reference, leave nothing to
    // group. The command must then not leave an empty undo step either.
    for (int i = 0; i < 4; ++i)
        Line(50, 50 + 40 * i, 200, 50 + 40 * i)->AddRef(1, 1);
    Group_MenuCommand(1);
    EXPECT_TRUE(Groups().empty());
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
}

TEST_F(GroupCommandsTest, TheGroupsPenIsTheMembersCommonColourElseItsOwn) {
    const RGB8 red(220, 0, 0), blue(0, 0, 200);
    const struct {
        const char* what;
        RGB8 second;
        bool common;
    } cases[] = {{"one colour", red, true}, {"two colours", blue, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The group from the previous round is still selected; without this it would become a
        // member of the next one.
        gSelect->DeselectAll(0);
        LineClass* a = Line(50, 50, 200, 50);
        LineClass* b = Line(50, 100, 200, 100);
        a->Header.lineStyle.SetColor(red);
        b->Header.lineStyle.SetColor(c.second);
        // Both rounds share one document, so the count is compared with its value before the
        // command.
        const size_t before = Groups().size();
        Group_MenuCommand(1);
        ASSERT_EQ(Groups().size(), before + 1);
        const RGB8 pen = Groups().back()->Header.lineStyle.GetColor();
        // For two colours the test only requires that the pen is not the first member's red; it
        // does not pin the group's own colour.
        EXPECT_EQ(pen.red == 220 && pen.blue == 0, c.common);
    }
}

TEST_F(GroupCommandsTest, UngroupIsOneStepThatUndoAndRedoTakeBackAndForth) {
    LineClass* a = Line(50, 50, 200, 50);
    LineClass* b = Line(50, 100, 200, 100);
    Group_MenuCommand(1);
    ASSERT_EQ(Groups().size(), 1u);
    GroupClass* g = Groups()[0];
    // Needs no new selection, since Group leaves the new group selected.
    Group_MenuCommand(2);
    EXPECT_EQ(DocUndo()->CountUndo(), 2);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, Menu_Text(915).c_str());
    // Checks one state from all sides: the group's deleted flag, each member's consumed value (2
    // or 0) and the link record between them. The group pointer stays usable after Ungroup because
    // the group is only flagged as deleted, which also lets undo bring the same object back.
    auto grouped = [&](bool yes) {
        EXPECT_EQ(g->IsDeleted(255) == 0, yes);
        for (LineClass* e : {a, b}) {
            EXPECT_EQ(e->Header.consumed, yes ? 2 : 0);
            EXPECT_EQ(LinkMgr::FindRecordFor(e, g) != nullptr, yes);
        }
        if (yes) {
            EXPECT_EQ(g->Members(), (std::vector<EntData*>{a, b}));
        }
    };
    grouped(false);
    Undo_DoUndo(0);
    grouped(true);
    Undo_DoRedo(0);
    grouped(false);
}

TEST_F(GroupCommandsTest, UngroupAsksOnceForAGroupASolidWasBuiltFrom) {
    for (int32_t answer : {kAnswerCancel, kAnswerOk}) {
        SCOPED_TRACE(answer);
        gSelect->DeselectAll(0);
        LineClass* a = Line(50, 50, 200, 50);
        Group_MenuCommand(1);
        GroupClass* g = Groups().back();
        // A bare entity of solid type is enough here: the question depends on the union link from
        // the group, not on real geometry.
        auto* solid = new EntData();
        solid->SetType(QEN_SOLID);
        DocEntities()->Add(solid);
        LinkMgr::AddLink(g, solid, LINK_SOLID_UNION, 0, 1);
        MSGBOX_Reset();
        MSGBOX_ScriptAnswer(answer);
        Group_MenuCommand(2);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(3111));
        EXPECT_EQ(MSGBOX_Questions()[0].title, Menu_Text(3112));
        // Cancel keeps the group and its member as they were; only OK dissolves it.
        const bool dissolved = answer == kAnswerOk;
        EXPECT_EQ(g->IsDeleted(255) != 0, dissolved);
        EXPECT_EQ(a->Header.consumed == 0, dissolved);
        EXPECT_EQ(a->IsHighlighted(255) != 0, dissolved) << "the members come back selected";
    }
}

TEST_F(GroupCommandsTest, TheLayerQuestionIsAskedUntilItIsAnsweredOk) {
    const auto other = static_cast<int16_t>(DocLayers()->AddLayer("Other", 0));
    const struct {
        const char* what;
        std::vector<int32_t> answers;
        size_t questions;
        bool moved;
    } cases[] = {{"OK moves both", {kAnswerOk}, 1, true},
                 {"Cancel asks again and keeps", {kAnswerCancel, kAnswerCancel}, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeselectAll(0);
        std::vector<LineClass*> members;
        for (int k = 0; k < 2; ++k) {
            LineClass* m = Line(50, 50 + 60 * k, 200, 50 + 60 * k);
            // Set before grouping, so that the member and its group sit on different layers, which
            // is what raises the question.
            m->Header.layer = other;
            members.push_back(m);
            Group_MenuCommand(1);
            // Keeps the first group out of the second, giving two groups of one line each.
            gSelect->DeselectAll(0);
        }
        // Taken before Ungroup, as Groups() is empty afterwards. List order pairs groups[k] with
        // members[k].
        const std::vector<GroupClass*> groups = Groups();
        ASSERT_GE(groups.size(), 2u);
        for (GroupClass* g : groups)
            gSelect->SelectEntity(g);
        MSGBOX_Reset();
        for (int32_t a : c.answers)
            MSGBOX_ScriptAnswer(a);
        Group_MenuCommand(2);
        ASSERT_EQ(MSGBOX_Questions().size(), c.questions);
        EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(3116));
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(members[k]->Header.layer == groups[k]->Header.layer, c.moved);
        // The answer decides only about layers; both groups are dissolved either way.
        EXPECT_TRUE(Groups().empty());
        EXPECT_EQ(DocUndo()->TopUndoCmd()->CountActions() > 0, true);
    }
}

TEST_F(GroupCommandsTest, LockedEntitiesLeaveThePicksUntilUnlockPicksThem) {
    LineClass* a = Line(50, 100, 200, 100);
    // Neither selected nor locked, b shows that Select All still works while it passes over a.
    LineClass* b = Line(50, 150, 200, 150, false);
    Group_MenuCommand(3);
    EXPECT_EQ(a->Header.locked, 1);
    EXPECT_EQ(a->IsHighlighted(255), 0);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    Click(100, 100);
    EXPECT_EQ(a->IsHighlighted(255), 0) << "a click passes over a locked entity";
    Click(100, 100, true);
    EXPECT_NE(a->IsHighlighted(255), 0) << "unless the pick accepts locked entities";
    gSelect->DeselectAll(0);
    gSelect->SelectAllMatching(1, 0);
    gBreakFlag = 0;
    EXPECT_EQ(a->IsHighlighted(255), 0) << "Select All leaves it out";
    EXPECT_NE(b->IsHighlighted(255), 0);
    // Starts Unlock with nothing selected, so the highlight checked afterwards must come from the
    // command itself.
    gSelect->DeselectAll(0);

    MsgLine_Show(1, 0, "Earlier prompt");
    // Queued before the command starts, because Unlock waits for its pick inside the session and
    // would otherwise have no click to take.
    driver().Click(window_, 100, 100);
    ASSERT_TRUE(session.Run([&] { Group_MenuCommand(4); }));
    driver().Clear();
    EXPECT_EQ(a->Header.locked, 0);
    EXPECT_NE(a->IsHighlighted(255), 0) << "unlocked and selected";
    // Lock and Unlock make one step each; the clicks and Select All in between add none.
    EXPECT_EQ(DocUndo()->CountUndo(), 2);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, Menu_Text(917).c_str());
    // Unlock has to put back the prompt that was showing before it asked for a pick.
    EXPECT_STREQ(MsgLine_GetPrompt(), "Earlier prompt");
    Undo_DoUndo(0);
    EXPECT_EQ(a->Header.locked, 1);
}

}  // namespace
}  // namespace zdtest
