// The assembly tools after their picks: the refused picks with their message boxes, the
// assembly each pass makes in one undo step with the moved solid hidden, Mate in place, the
// offset typed in the entry bar (read locale-free) and the Control hook; and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "asmcmds/asm_tools.h"
#include "base/document_units.h"
#include "kernel/kernel_body.h"
#include "menus/popup_class.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "menus/popup_table.h"
#include "shell/app_context.h"
#include "solidcmds/solidcmds_fixture.h"
#include "solids/features/other_regen.h"

namespace zdtest {
namespace {

constexpr double kTol = 1e-9;

// Tests build solids straight from kernel bodies, make picks from points in space and call the
// passes directly, so no mouse or menu input is needed. The tools keep state between calls, such
// as the offset and the in-place flag, so it is reset both before and after each test.
class AsmTools : public SolidCmdTest {
protected:
    void SetUp() override {
        SolidCmdTest::SetUp();
        OtherRegen_Register();
        AssemblyTools_Reset();
    }
    void TearDown() override {
        // Reset while the base fixture is still up, the reverse of the order in SetUp.
        AssemblyTools_Reset();
        SolidCmdTest::TearDown();
    }
    // Wraps a kernel body in a solid: the kind is set and the solid joins the document's entities
    // before the body is attached. Tests that count undo steps do so after calling this, so only
    // the pass under test shows in the difference.
    static SolidClass* Holding(BodyData* body) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    static SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return Holding(body);
    }
    static SolidClass* Cylinder(const Pt3D& base, const Pt3D& top, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(base, top, r, r, &body).ok());
        return Holding(body);
    }
    // The pick of the face under a point of the solid.
    static AssemblyPick FaceAt(SolidClass* s, const Pt3D& at) {
        // The face starts at -1 and is filled in by the closest-point query together with u and v.
        // The distance check then catches a point that is not on the solid. Choose points well
        // inside a face, since on an edge two faces are equally close.
        AssemblyPick p{s, -1, 0, 0};
        Pt3D on;
        EXPECT_EQ(GEI_EntityClosestPoint(s, at, &on, &p.u, &p.v, &p.face), 1);
        EXPECT_LT((on - at).Length(), 1e-7);
        return p;
    }
    // Box around the vertices only, so it is exact for blocks but can fall short on curved solids.
    // Results come back through pointers because ASSERT_ macros need a void function; a failed
    // assert leaves this helper but not the calling test.
    static void Extents(EntData* s, Pt3D* lo, Pt3D* hi) {
        std::vector<Pt3D> pts(64);
        int32_t n = 0;
        ASSERT_EQ(GEI_GetVertexPositions(s, pts.data(), 64, &n), 1);
        ASSERT_GT(n, 0);
        *lo = *hi = pts[0];
        for (int32_t i = 0; i < n; ++i) {
            const Pt3D& p = pts[i];
            lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
            hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
        }
    }
    static int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    static bool Hidden(SolidClass* s) { return s->Header.consumed != 0; }
};

TEST_F(AsmTools, RefusedPicksShowTheirMessageAndMakeNothing) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(3, 0, 0), Pt3D(4, 1, 1));
    SolidClass* cyl = Cylinder(Pt3D(6, 0, 0), Pt3D(6, 0, 2), 0.5);
    const AssemblyPick aTop = FaceAt(a, Pt3D(0.5, 0.5, 1));
    const AssemblyPick aSide = FaceAt(a, Pt3D(0, 0.5, 0.5));
    const AssemblyPick bTop = FaceAt(b, Pt3D(3.5, 0.5, 1));
    const AssemblyPick cylSide = FaceAt(cyl, Pt3D(6.5, 0, 1));
    const AssemblyPick cylTop = FaceAt(cyl, Pt3D(6, 0, 2));
    // Each row holds a pass that must be refused and the text numbers of its message and title.
    // The lambdas capture the picks by reference and run later, in the loop below.
    const struct {
        const char* name;
        std::function<EntData*()> pass;
        uint32_t text, title;
    } cases[] = {
        {"mate one solid", [&] { return AssemblyTools_MatePass(aTop, aSide, false); }, 3331, 3332},
        {"mate a round face", [&] { return AssemblyTools_MatePass(aTop, cylSide, false); }, 3335,
         3336},
        {"align plane with cylinder",
         [&] { return AssemblyTools_AlignPass(aTop, cylSide, false); }, 3342, 3341},
        {"insert plane on the wrong solid",
         [&] {
             // This cylinder is made when the pass runs, after the loop has counted solids and
             // undo steps. The plane pick aTop lies on block a while the first round pick lies on
             // cyl, and that mismatch is what must be refused.
             SolidClass* c2 = Cylinder(Pt3D(9, 0, 0), Pt3D(9, 0, 2), 0.5);
             const AssemblyPick c2Side = FaceAt(c2, Pt3D(9.5, 0, 1));
             return AssemblyTools_InsertPass(cylSide, c2Side, aTop, FaceAt(c2, Pt3D(9, 0, 2)));
         },
         3344, 3332},
        {"connection without targets",
         [&] { return AssemblyTools_ConnectionPass(aTop, Pt3D(0.3, 0.4, 1), bTop,
                                                   Pt3D(3.3, 0.4, 1)); },
         3333, 3334},
    };
    (void)cylTop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row so that exactly one message can be expected from each pass.
        MSGBOX_Reset();
        const size_t solids = Solids().size();
        const int32_t undo = UndoCount();
        EXPECT_EQ(c.pass(), nullptr);
        // An assert, because the next lines index the first message and must not run on an empty
        // list.
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, Text(c.text));
        EXPECT_EQ(MSGBOX_Questions()[0].title, Text(c.title));
        EXPECT_EQ(UndoCount(), undo);
        EXPECT_LE(Solids().size(), solids + 1);  // the insert case adds its own cylinder
        EXPECT_FALSE(Hidden(a));
    }
}

TEST_F(AsmTools, MateOfTwoTopFacesStandsTheCopyOnTheBaseInOneUndoStep) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(3, 0, 0), Pt3D(5, 2, 2));
    const int32_t undo = UndoCount();
    EntData* made = AssemblyTools_MatePass(FaceAt(a, Pt3D(0.5, 0.5, 1)),
                                           FaceAt(b, Pt3D(4, 1, 2)), false);
    ASSERT_NE(made, nullptr);
    auto* assembly = dynamic_cast<SolidClass*>(made);
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->GetKind(), SOLID_KIND_ASSEMBLY);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(3339));
    EXPECT_TRUE(Hidden(a));
    // The entry bar now points at the new assembly, the one the offset typed below changes.
    EXPECT_EQ(EntryBar_GetEntity(), made);
    Pt3D lo, hi;
    // Block b spans z 0 to 2, so a lowest z of 2 also shows that the result holds only the moved
    // copy, not the base.
    Extents(made, &lo, &hi);
    EXPECT_NEAR(lo.z, 2.0, kTol);  // turned over and set face down on the top of b
    EXPECT_NEAR(hi.z - lo.z, 1.0, kTol);

    // The typed offset rebuilds the last assembly in its own step; a non-number keeps it.
    const double lift = UnitsToInches(5.0, GetCurrentUnit());
    // Blanks around the number are accepted. The 5 is in the current unit while the solid stores
    // inches, hence the converted lift.
    EXPECT_TRUE(AssemblyTools_ApplyOffsetText(" 5 ", false));
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(UndoName(), Text(3338));
    EXPECT_NEAR(AssemblyClass::GetOffset(assembly), lift, kTol);
    Extents(made, &lo, &hi);
    EXPECT_NEAR(lo.z, 2.0 + lift, kTol);
    EXPECT_FALSE(AssemblyTools_ApplyOffsetText("five", false));
    // The tool keeps the number as typed, 5.0, unlike the assembly's own offset, which is in
    // inches.
    EXPECT_DOUBLE_EQ(AssemblyTools_Offset(), 5.0);
    EXPECT_EQ(UndoCount(), undo + 2);

    // Undo of both steps takes the assembly away and shows the moved solid again.
    Undo_DoUndo(0);
    // The first undo took back the offset, this one takes back the mate: undo + 2 - 2 = undo.
    Undo_DoUndo(0);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_FALSE(Hidden(a));
    // The pointer is still readable after the undo because the entity is marked deleted, not
    // freed.
    EXPECT_NE(made->IsDeleted(255), 0);
}

TEST_F(AsmTools, OffsetTextIsReadTheSameWayInEveryLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string it returned.
    const std::string keep = saved ? saved : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // Row order matters: the offset column is the value held after the row, and refused text keeps
    // the earlier one. So "2,5" shows 2.5 left by the first row, not a comma read as a decimal
    // point, and the last three rows keep -0.1.
    const struct {
        const char* text;
        bool number;
        double offset;
    } cases[] = {{"2.5", true, 2.5}, {"2,5", false, 2.5}, {"-1e-1", true, -0.1},
                 {"", false, -0.1},  {"3x", false, -0.1}, {"nan", false, -0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No assembly exists in this test, so only the stored offset is checked.
        EXPECT_EQ(AssemblyTools_ApplyOffsetText(c.text, true), c.number);
        EXPECT_DOUBLE_EQ(AssemblyTools_Offset(), c.offset);
    }
    // The locale belongs to the whole process, so it is put back for later tests. The EXPECT
    // checks above do not return early, so this line is reached even when a row fails.
    std::setlocale(LC_NUMERIC, keep.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "no German locale here: read in the C locale only";
}

TEST_F(AsmTools, MateInPlaceMovesTheFirstSolidAndMakesNoAssembly) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* b = Block(Pt3D(3, 0, 0), Pt3D(5, 2, 2));
    const size_t solids = Solids().size();
    const int32_t undo = UndoCount();
    // The bottom face at z 0 goes to b's top at z 2, so the block is lifted by 2 and spans 2 to 3.
    EntData* moved = AssemblyTools_MatePass(FaceAt(a, Pt3D(0.5, 0.5, 0)),
                                            FaceAt(b, Pt3D(4, 1, 2)), true);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(3339));
    for (SolidClass* s : Solids())
        EXPECT_NE(s->GetKind(), SOLID_KIND_ASSEMBLY);
    EXPECT_LE(Solids().size(), solids + 1);
    Pt3D lo, hi;
    Extents(moved, &lo, &hi);
    EXPECT_NEAR(lo.z, 2.0, kTol);  // the bottom face, already facing down, now on b's top
    EXPECT_NEAR(hi.z, 3.0, kTol);
    // The picks are at x 0.5 and x 4, yet x stays at 0: the picked points are not brought
    // together.
    EXPECT_NEAR(lo.x, 0.0, kTol);  // only lifted along b's normal
    Undo_DoUndo(0);
    EXPECT_EQ(UndoCount(), undo);
    // Reads a rather than moved, so the check holds whether the pass moved the solid itself or put
    // another in its place.
    Extents(a, &lo, &hi);
    EXPECT_NEAR(lo.z, 0.0, kTol);
    EXPECT_FALSE(Hidden(a));
}

TEST_F(AsmTools, ControlHookSetsAndClearsTheInPlaceFlag) {
    ASSERT_NE(gAppContext, nullptr);
    gAppContext->inputCells[kCellCtrl] = 0;
    // The input cell and the argument agree in each call, so this test does not tell which of them
    // the hook goes by.
    AssemblyTools_OnControlKey(0);
    EXPECT_FALSE(AssemblyTools_InPlace());
    gAppContext->inputCells[kCellCtrl] = 1234;
    AssemblyTools_OnControlKey(1);
    EXPECT_TRUE(AssemblyTools_InPlace());
    gAppContext->inputCells[kCellCtrl] = 0;
    // The flag is true from the step above, so this call has to clear it, whereas the first one
    // started from the reset state.
    AssemblyTools_OnControlKey(0);
    EXPECT_FALSE(AssemblyTools_InPlace());
}

TEST_F(AsmTools, PaletteHoldsTheFourToolsInOrder) {
    AssemblyMenu_Build();
    PopUpClass* p = AssemblyMenu_Palette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "Assembly:");
    // Rows follow the palette positions, which is not the order of the icon numbers: 218 comes
    // before 216.
    const struct {
        int16_t icon;
        const char* key;
        uint32_t tip;
    } items[] = {{218, "Connection", 3346}, {216, "Mate", 3348}, {217, "Align", 3350},
                 {219, "Insert", 3352}};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p->GetItemIcon(i), items[i].icon);
        EXPECT_EQ(p->GetItemCmdName(i), items[i].key);
        EXPECT_EQ(p->GetItemTip(i), Text(items[i].tip));
    }
}

}  // namespace
}  // namespace zdtest
