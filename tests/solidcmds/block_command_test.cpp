// The Block command: first-run sizes, the stored method, picks of the corner method, typed
// values (new and changed blocks, refused sizes, failed rebuilds), the method buttons and the
// editing of a selected block.
#include "solidcmds/solidcmds_fixture.h"

#include <cstring>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "document/links/link_mgr.h"
#include "math/frames.h"
#include "prefs/prefs_store.h"
#include "solidcmds/prim_cmd_block.h"
#include "solidcmds/prim_cmd_frame.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_regen.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

// The handler's texts of a list of numbers.
struct Texts {
    // The handlers take one flat buffer in which field i starts at i times the field size. Zero
    // initialisation makes the fields without a value empty strings. The buffer is writable
    // because a handler puts corrected sizes back into it.
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    explicit Texts(std::initializer_list<const char*> values) {
        int i = 0;
        // Each text is cut to its field and terminated by snprintf. A list must not hold more
        // values than there are fields, since the index is not checked.
        for (const char* v : values)
            std::snprintf(buffer + kEntryBarTextSize * i++, kEntryBarTextSize, "%s", v);
    }
    const char* Field(int i) const { return buffer + kEntryBarTextSize * i; }
};

// The first three fields are the position and the next three the sizes; the rest stay 0. The edit
// of a selected block has sizes alone and passes this array from its fourth element.
const uint8_t kKinds[kEntryBarFields] = {5, 6, 7, 11, 11, 11};
// For the axis method the start point is followed by the three components of the axis and then by
// two sizes; the third size comes from the axis length.
const uint8_t kAxisKinds[kEntryBarFields] = {5, 6, 7, 8, 9, 10, 11, 11};

// Returns the remembered sizes as a vector, so a test can compare all three at once.
std::vector<double> Sizes() {
    double s[3];
    PrimCmd_GetBlockSizes(s);
    return {s[0], s[1], s[2]};
}

class BlockCommandTest : public SolidCmdTest {
protected:
    // Resetting the block command makes the next run count as a first one, so sizes remembered by
    // an earlier test cannot leak in.
    void SetUp() override {
        SolidCmdTest::SetUp();
        PrimCmd_ResetBlock();
        ToolOpts_SetDefaults();
    }
    // Runs the command until the script ends with Escape.
    void RunCommand() {
        // The Escape is queued behind the clicks and moves a test has already scripted, so it ends
        // the command after they are used up. A failed ASSERT here leaves this helper, not the
        // calling test.
        gBreakFlag = 0;  // as the main loop leaves it before a command
        driver().Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([] { PrimCmd_Block(); }));
    }
};

// A kind handler that fails, in place of the block's while it lives.
class FailingRebuild {
public:
    // The real handler is read in the initialiser list, before the body registers the failing one;
    // in the other order the destructor would put the failing one back. The 0 it returns is the
    // failure.
    explicit FailingRebuild(int32_t kind) : kind_(kind), saved_(SolidRegen_GetHandler(kind)) {
        SolidRegen_RegisterHandler(kind, [](SolidClass*) -> int16_t { return 0; });
    }
    ~FailingRebuild() { SolidRegen_RegisterHandler(kind_, saved_); }

private:
    int32_t kind_;
    SolidRegenHandler saved_;
};

TEST_F(BlockCommandTest, TheFirstRunSetsTheSizesByUnitAndLaterRunsKeepThem) {
    struct Case {
        int16_t unit;
        double size;
    };
    // Units 4 and 5 expect the same size written in two ways: 10 / 25.4 and 1 / 2.54 are both
    // about 0.3937.
    for (const Case& c : {Case{4, 10.0 / 25.4}, Case{5, 1.0 / 2.54}, Case{1, 1.0}}) {
        // Without the reset the second unit would find the sizes of the first and keep them.
        PrimCmd_ResetBlock();
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        RunCommand();
        for (double s : Sizes())
            EXPECT_NEAR(s, c.size, 1e-12) << "unit " << c.unit;
    }
    // A second run, in another document and another unit, keeps what the sizes are.
    const double kept[3] = {2, 3, 4};
    PrimCmd_SetBlockSizes(kept);
    // Replacing the document shows that the sizes do not belong to it. Unit 4 would give 0.3937 on
    // a first run, so 2, 3, 4 prove that nothing was set again.
    delete gDocument;
    Document_CreateActive();
    gPrefsStore->UnitGroup()->SetUnitType(4);
    RunCommand();
    EXPECT_EQ(Sizes(), (std::vector<double>{2, 3, 4}));
}

TEST_F(BlockCommandTest, AStoredMethodOutsideTheButtonsRunsTheCornerMethod) {
    gLastBlockSelect = 7;
    int fields = -1;
    std::string prompt;
    // The prompt and the fields exist only while the command waits, so they are read from the idle
    // callback. The start value of -1 would show that the callback did not run.
    driver().OnIdle([&] {
        fields = EntryBar_FieldCount();
        prompt = MsgLine_GetPrompt();
    });
    RunCommand();
    // The stored 7 is not just treated as the corner method, it is replaced by 2.
    EXPECT_EQ(gLastBlockSelect, 2);
    EXPECT_EQ(fields, 6);
    EXPECT_EQ(prompt, Text(1068) + Text(1142));
}

TEST_F(BlockCommandTest, TheCornerMethodMakesAPickedBlockInOneUndoStep) {
    UseView(7);
    gLastBlockSelect = 2;
    // Either order of the corners gives the same block.
    for (bool reversed : {false, true}) {
        // The corners are swapped for the second run: first (0, 0) to (2, 3), then (2, 3) to (0,
        // 0). The height is clicked at 4 above whichever corner came second.
        const Pt3D a(0, 0, 0), b(2, 3, 0);
        const Pt3D first = reversed ? b : a, second = reversed ? a : b;
        ClickAt(first);
        MoveTo(second);
        ClickAt(second);
        MoveTo(Pt3D(second.x, second.y, 2));
        ClickAt(Pt3D(second.x, second.y, 4));
        RunCommand();
    }
    const std::vector<SolidClass*> solids = Solids();
    ASSERT_EQ(solids.size(), 2u);
    // A click lands on a whole pixel, so the expected corners are the ground points of those
    // pixels and not the exact coordinates. This allows a tolerance of 1e-9 for the base.
    const Pt3D a = OnGround(PixelOf(Pt3D(0, 0, 0))), b = OnGround(PixelOf(Pt3D(2, 3, 0)));
    for (SolidClass* block : solids) {
        EXPECT_EQ(block->GetKind(), 122);
        double sizes[3];
        Pt3D centre;
        SolidPrim_GetBlockFrame(block, sizes, &centre);
        // Absolute values are compared because a size may carry the sign of the direction in which
        // the corners were picked.
        EXPECT_NEAR(std::fabs(sizes[0]), std::fabs(b.x - a.x), 1e-9);
        EXPECT_NEAR(std::fabs(sizes[1]), std::fabs(b.y - a.y), 1e-9);
        EXPECT_NEAR(sizes[2], 4.0, 0.05) << "the height pixel's";
        EXPECT_NEAR(Volume(block), std::fabs(sizes[0] * sizes[1] * sizes[2]), 1e-9);
        EXPECT_EQ(FaceIds(block).size(), 6u);
    }
    EXPECT_EQ(FaceIds(solids[0]), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}))
        << "the first body of the run";
    Pt3D p0, q0;
    solids[0]->GetPts(&p0, 0);
    solids[1]->GetPts(&q0, 0);
    // The first points of the two blocks coincide, which is what shows that the order of the
    // corners does not matter.
    EXPECT_NEAR((p0 - q0).Length(), 0.0, 1e-12);
    EXPECT_EQ(Sizes()[2], solids[1]->Dim[2]) << "the sizes remember the last block";
    // Each block is one undo step, opened once the block was in the list.
    EXPECT_EQ(UndoName(), Text(1067));
    // Two runs made two steps, so a single undo must leave the first block in place.
    EXPECT_EQ(DocUndo()->CountUndo(), 2);
    Undo_DoUndo(0);
    EXPECT_EQ(Solids().size(), 1u);
    Undo_DoRedo(0);
    ASSERT_EQ(Solids().size(), 2u);
    EXPECT_NE(GEI_GetEntity(Solids()[1]), nullptr) << "back with its body";
}

TEST_F(BlockCommandTest, ACornerHeightBelowTheToleranceTakesTheBaseExtent) {
    // From the top the height is the cursor's offset along the view's up (model Y): a height
    // click below the second corner gives a negative height.
    UseView(3);
    struct Case {
        Pt3D a, b;
        double extent;
    };
    // The height click lies 1 below the second corner, so the height is negative and is replaced.
    // The first base is 2 by 3 and gives its x extent 2; the second has no x extent, so its y
    // extent 3 is used.
    for (const Case& c : {Case{Pt3D(0, 0, 0), Pt3D(2, 3, 0), 2.0},
                          Case{Pt3D(1, 0, 0), Pt3D(1, 3, 0), 3.0}}) {
        // Removes the block of the previous case, so that exactly one is expected and the first in
        // the list is the new one.
        for (SolidClass* s : Solids())
            s->SetDeleted(1);
        ClickAt(c.a);
        ClickAt(c.b);
        ClickAt(c.b - Pt3D(0, 1, 0));
        RunCommand();
        ASSERT_EQ(Solids().size(), 1u);
        const Pt3D a = OnGround(PixelOf(c.a)), b = OnGround(PixelOf(c.b));
        // The extent in the table only tells which side is meant; the expected length comes from
        // the pixels of the clicks.
        const double expected = c.extent == 2.0 ? std::fabs(b.x - a.x) : std::fabs(b.y - a.y);
        EXPECT_NEAR(Solids()[0]->Dim[2], expected, 1e-9);
    }
}

TEST_F(BlockCommandTest, TypedValuesMakeNewBlocksUntilAPickAndThenChangeIt) {
    // Position (1, 2, 3) and sizes 4, 5, 6, which gives the volume of 120 checked below.
    Texts t({"1", "2", "3", "4", "5", "6"});
    PrimCmd_ApplyBlockCenterValues(t.buffer, kKinds, 3, 0);
    PrimCmd_ApplyBlockCenterValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 2u) << "each commit before a pick makes a new block";
    for (SolidClass* s : Solids()) {
        EXPECT_EQ(s->GetKind(), 120);
        EXPECT_NEAR(Volume(s), 120.0, 1e-9);
        Pt3D p;
        s->GetPts(&p, 0);
        EXPECT_EQ(((p) - Pt3D(1, 2, 3)).Length(), 0.0);
    }
    EXPECT_EQ(UndoName(), Text(1062));
    EXPECT_EQ(Sizes(), (std::vector<double>{4, 5, 6}));
    // The field only lost the focus: the sizes are remembered, no block is made.
    Texts lost({"0", "0", "0", "7", "8", "9"});
    // The last argument tells a commit (0) from a field that lost the focus (1).
    PrimCmd_ApplyBlockCenterValues(lost.buffer, kKinds, 3, 1);
    EXPECT_EQ(Solids().size(), 2u);
    EXPECT_EQ(Sizes(), (std::vector<double>{7, 8, 9}));
    // After a pick (the bar's current entity) a commit changes that block.
    SolidClass* picked = Solids()[0];
    // The bar's current entity is what switches the handler from making blocks to changing one.
    // The new sizes 1, 1, 2 bring the volume from 120 to 2, and the undo name changes with it.
    EntryBar_SetEntity(picked);
    Texts change({"0", "0", "0", "1", "1", "2"});
    PrimCmd_ApplyBlockCenterValues(change.buffer, kKinds, 3, 0);
    EXPECT_EQ(Solids().size(), 2u);
    EXPECT_NEAR(Volume(picked), 2.0, 1e-9);
    EXPECT_EQ(UndoName(), Text(1061));
    Undo_DoUndo(0);
    EXPECT_NEAR(Volume(picked), 120.0, 1e-9) << "the change was one undo step (action 6)";
}

TEST_F(BlockCommandTest, AFailedRebuildUndoesTheGroup) {
    SolidClass* picked = new BlockClass(Pt3D(0, 0, 0), 1, 2, 3);
    DocEntities()->Add(picked);
    {
        // The scope limits the failing handler to both attempts. The first has no current entity
        // and would make a block; the second would change the picked one.
        FailingRebuild failing(120);
        Texts t({"0", "0", "0", "4", "5", "6"});
        PrimCmd_ApplyBlockCenterValues(t.buffer, kKinds, 3, 0);
        EXPECT_EQ(Solids().size(), 1u) << "the new block disappears";
        EntryBar_SetEntity(picked);
        PrimCmd_ApplyBlockCenterValues(t.buffer, kKinds, 3, 0);
    }
    EXPECT_EQ(Solids().size(), 1u);
    // The sizes are back at 1, 2, 3 and the volume at 6, so the undo restored the body along with
    // the definition.
    EXPECT_EQ(picked->Dim[0], 1);
    EXPECT_EQ(picked->Dim[2], 3) << "the changed block has its definition back";
    EXPECT_NEAR(Volume(picked), 6.0, 1e-9);
}

TEST_F(BlockCommandTest, RefusedSizesShowTheMessageOnceAndTheRememberedSizes) {
    const double remembered[3] = {2, 3, 4};
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        std::vector<double> used;
        int messages;
    };
    // A refused size is replaced by the remembered one at the same place: {0, 5, 6} becomes {2, 5,
    // 6}. With two refused sizes, 5e-7 and 0, there is still one message. A negative size is
    // accepted as typed.
    for (const Case& c : {Case{"0", "5", "6", {2, 5, 6}, 1},
                          Case{"5e-7", "0", "6", {2, 3, 6}, 1},
                          Case{"-2", "5", "6", {-2, 5, 6}, 0}}) {
        // The sizes and the message count are set again for each case, because the accepted sizes
        // of one case would otherwise be the remembered ones of the next.
        PrimCmd_SetBlockSizes(remembered);
        MSGBOX_Reset();
        Texts t({"0", "0", "0", c.x, c.y, c.z});
        PrimCmd_ApplyBlockCenterValues(t.buffer, kKinds, 3, 1);
        EXPECT_EQ(MessageBox_Count(), c.messages) << c.x;
        if (c.messages) {
            EXPECT_EQ(MessageBox_LastText(), Text(4652));
            EXPECT_EQ(MessageBox_LastTitle(), Text(2388));
        }
        EXPECT_EQ(Sizes(), c.used);
        // The handler also writes the sizes it used back into the texts, so the bar does not go on
        // showing a refused value.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(PrimField_Read(t.Field(3 + k)), c.used[k]) << "the field texts";
    }
    // A zero axis shows the message and changes nothing, not even the sizes.
    PrimCmd_SetBlockSizes(remembered);
    MSGBOX_Reset();
    // Fields 3 to 5 are the axis, here (0, 0, 0). The sizes 7 and 8 are valid but must be dropped
    // too, since the whole input is refused.
    Texts axis({"0", "0", "0", "0", "0", "0", "7", "8"});
    PrimCmd_ApplyBlockAxisValues(axis.buffer, kAxisKinds, 6, 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(Sizes(), (std::vector<double>{2, 3, 4}));
    EXPECT_TRUE(Solids().empty());
    // A real axis makes a kind-121 block along it.
    Texts along({"1", "1", "1", "0", "0", "5", "2", "3"});
    PrimCmd_ApplyBlockAxisValues(along.buffer, kAxisKinds, 6, 0);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 121);
    EXPECT_NEAR(Volume(Solids()[0]), 30.0, 1e-9);
    EXPECT_EQ(Sizes(), (std::vector<double>{2, 3, 5}));
}

TEST_F(BlockCommandTest, TheCornerHandlerMovesAndResizesThePickedBlock) {
    SolidClass* picked =
        new BlockClass(Pt3D(0, 0, 0), Pt3D(2, 3, 0), 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    DocEntities()->Add(picked);
    EntryBar_SetEntity(picked);
    // Moves the corner from the origin to (10, 0, 0) and changes 2 by 3 by 4 into 1 by 2 by 3,
    // hence the volume 6. The number of solids stays at 1 because the picked block is changed in
    // place.
    Texts t({"10", "0", "0", "1", "2", "3"});
    PrimCmd_ApplyBlockCornerValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 1u);
    Pt3D p0;
    picked->GetPts(&p0, 0);
    EXPECT_EQ(((p0) - Pt3D(10, 0, 0)).Length(), 0.0);
    EXPECT_NEAR(Volume(picked), 6.0, 1e-9);
    EXPECT_EQ(UndoName(), Text(1065));
}

TEST_F(BlockCommandTest, FieldTextsAreReadAndWrittenWithoutTheLocale) {
    // Reading takes the number at the start and ignores what follows. Text without a number gives
    // 0, and so does "nan", which would otherwise pass into the sizes.
    EXPECT_EQ(PrimField_Read("2.5mm"), 2.5);
    EXPECT_EQ(PrimField_Read("abc"), 0.0);
    EXPECT_EQ(PrimField_Read(""), 0.0);
    EXPECT_EQ(PrimField_Read("nan"), 0.0);
    // The name is copied into a string because the buffer returned by setlocale may be overwritten
    // by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // This locale uses a comma as its decimal sign, so a reader or writer that followed it would
    // fail on 1.5.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    char text[kEntryBarTextSize];
    PrimField_Write(text, 1.5);
    EXPECT_STREQ(text, "1.500000");
    EXPECT_EQ(PrimField_Read("1.5"), 1.5);
    // In fixed notation this value has 301 digits before the point, so the writer needs a shorter
    // form that still reads back to the same number.
    PrimField_Write(text, 1e300);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_LT(std::strlen(text), static_cast<size_t>(kEntryBarTextSize));
    EXPECT_EQ(PrimField_Read(text), 1e300) << "written exactly, within the field";
}

TEST_F(BlockCommandTest, AMethodButtonChangesTheMethodAndAPaletteBreakEndsTheCommand) {
    gLastBlockSelect = 2;
    std::string before, after;
    int fieldsAfter = -1;
    POINT button{0, 0};
    // The two callbacks follow the command through two waits. The first reads the old prompt and
    // clicks the button, and its move lets the command go on with the new method. The second reads
    // the new prompt and sets the break flag, and its move ends that wait too.
    driver().OnIdle([&] {
        before = MsgLine_GetPrompt();
        const MessageLine::Rect16& f = gMsgLine->fields[0];
        // Aims at the middle of the first message field, a few pixels below its upper edge.
        button = {(f.left + f.right) / 2, f.top + 6};
        // The base-centre button, clicked as the message line takes it; the move ends the
        // wait.
        gMsgLine->HandleClick(gMsgLineWindow, static_cast<int16_t>(button.x),
                              static_cast<int16_t>(button.y));
        driver().Move(window_, 40, 40);
        driver().OnIdle([&] {
            after = MsgLine_GetPrompt();
            fieldsAfter = EntryBar_FieldCount();
            gBreakFlag = 1;  // a palette click
        });
        driver().Move(window_, 50, 50);
    });
    // Started without RunCommand, which would queue an Escape; here the break flag has to end the
    // command by itself.
    ASSERT_TRUE(session.Run([] { PrimCmd_Block(); }));
    EXPECT_EQ(before, Text(1068) + Text(1142));
    EXPECT_EQ(after, Text(3353));
    EXPECT_EQ(fieldsAfter, 6);
    EXPECT_EQ(gLastBlockSelect, 0) << "the method is remembered";
    EXPECT_EQ(gMsgLine->fieldCount, 0) << "the message line is cleared";
    EXPECT_EQ(EntryBar_FieldCount(), 0) << "the handler is removed";
}

TEST_F(BlockCommandTest, TheAxisMethodWithOnePointStartsThePassAgain) {
    UseView(3);
    gLastBlockSelect = 1;
    ClickAt(Pt3D(0, 0, 0));
    // Ends the picking too early. The point at the origin must be dropped, so the next two clicks
    // are a new first and second point and the block starts at (1, 1, 0).
    driver().Key(VK_RETURN);  // one point of two
    ClickAt(Pt3D(1, 1, 0));
    ClickAt(Pt3D(1, 3, 0));
    RunCommand();
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 121);
    Pt3D p0;
    Solids()[0]->GetPts(&p0, 0);
    // The expected start goes through the pixel of the click, as the command's own point does.
    EXPECT_NEAR((p0 - At(PixelOf(Pt3D(1, 1, 0)))).Length(), 0.0, 1e-12);
}

TEST_F(BlockCommandTest, EditingASelectedBlockRebuildsItAndItsDependants) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 2, 3);
    DocEntities()->Add(block);
    // A block built from the block (a link of role 1), its size changed without a rebuild: the
    // update after the edit rebuilds it.
    auto* child = new BlockClass(Pt3D(5, 0, 0), 1, 1, 1);
    DocEntities()->Add(child);
    LinkMgr::AddLink(block, child, 49, 0, 1);
    // The body still has the volume 1 it was built with, so the 7 checked later can only come from
    // a rebuild.
    child->Dim[2] = 7;
    gPrefsStore->GeneralGroup()->SetAutoRegen(1);
    gSelect->SelectEntity(block, 1, 1, 1);
    SolidCmd_EditSelectedSolid(block);
    EXPECT_EQ(PrimCmd_EditedBlock(), block);
    ASSERT_EQ(EntryBar_FieldCount(), 3);
    // The edit is measured against this count, so the test does not depend on what the setup has
    // put on the stack.
    const int16_t undos = DocUndo()->CountUndo();
    Texts t({"1", "2", "5"});
    // The edit has no position fields, so the kinds start at the first size. The sizes 1, 2, 5
    // give the volume 10.
    PrimCmd_ApplyBlockEdit(t.buffer, kKinds + 3, 2, 0);
    EXPECT_NEAR(Volume(block), 10.0, 1e-9);
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    EXPECT_EQ(UndoName(), Text(1061));
    EXPECT_NEAR(Volume(child), 7.0, 1e-9) << "the linked solid was rebuilt";
    // The block deleted since: typing changes nothing.
    block->SetDeleted(1);
    // The edited block is looked up again at each use, and a deleted one gives null. The handler
    // then leaves the sizes and the undo stack alone: the third size stays 5.
    EXPECT_EQ(PrimCmd_EditedBlock(), nullptr);
    Texts again({"7", "7", "7"});
    PrimCmd_ApplyBlockEdit(again.buffer, kKinds + 3, 2, 0);
    EXPECT_EQ(block->Dim[2], 5);
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    // Another solid ends the editing.
    block->SetDeleted(0);
    // The block is restored and edited once more, so that the null after selecting the sphere
    // comes from the sphere and not from the deletion above.
    SolidCmd_EditSelectedSolid(block);
    auto* ball = new SphereClass(Pt3D(9, 0, 0), 1.0);
    DocEntities()->Add(ball);
    SolidCmd_EditSelectedSolid(ball);
    EXPECT_EQ(PrimCmd_EditedBlock(), nullptr);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The counter and the real handler are at namespace scope because the counting lambda captures
// nothing.
int gBlockRebuilds = 0;
SolidRegenHandler gBlockHandler = nullptr;

TEST_F(BlockCommandTest, TheCentreMethodOnAFaceTakesItsFrameAndBuildsTwice) {
    UseView(7);
    // The block is 4 wide around the origin and 2 high from z = 0, so its +X face lies at x = 2
    // with its middle at height 1.
    auto* base = new BlockClass(Pt3D(0, 0, 0), 4, 4, 2);
    ASSERT_TRUE(base->Regenerate());
    DocEntities()->Add(base);
    DraftAsst::SetFlag(0, 1);
    DraftAsst::SetFlag(1, 1);
    // The click must snap to a face, because the face's normal gives the new block its frame.
    DraftAsst::SetSnapEnabled(SNAP_FACE, 1, 0);
    gLastBlockSelect = 0;
    // The real handler is kept before the counting one replaces it: the replacement calls it, and
    // it is registered again after the run.
    gBlockHandler = SolidRegen_GetHandler(120);
    gBlockRebuilds = 0;
    SolidRegen_RegisterHandler(120, [](SolidClass* s) -> int16_t {
        ++gBlockRebuilds;
        return gBlockHandler(s);
    });
    // The middle of the block's +X face.
    MoveTo(Pt3D(2, 0.3, 1));
    // One click is enough for a block here, since the sizes come from the remembered ones.
    ClickAt(Pt3D(2, 0.3, 1));
    RunCommand();
    SolidRegen_RegisterHandler(120, gBlockHandler);
    const std::vector<SolidClass*> solids = Solids();
    ASSERT_EQ(solids.size(), 2u);
    SolidClass* block = solids[1];
    EXPECT_EQ(gBlockRebuilds, 2) << "built by the constructor and again on the face's frame";
    Pt3D x, y;
    // The expected axes come from the face's outward normal (1, 0, 0).
    MakeFrameFromNormal(Pt3D(1, 0, 0), &x, &y);
    EXPECT_NEAR((block->XAxis - x).Length(), 0.0, 1e-9);
    // The product is 1 only if the two axes are perpendicular unit vectors and their cross product
    // points out of the face; a block turned inward would give -1.
    EXPECT_NEAR(Cross(block->XAxis, block->YAxis).Dot(Pt3D(1, 0, 0)), 1.0, 1e-9)
        << "the block stands on the face";
}

}  // namespace
}  // namespace zdtest
