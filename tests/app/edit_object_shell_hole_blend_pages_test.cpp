// The shell, hole and blend pages of the Edit Object palette on hand-built feature solids (no
// command makes them, and the main loop flattens them): which solids show which page, what the
// pages list and load, what one Apply writes (and skips), the blend code table, the edge
// highlight on the model, a fillet rebuilt with a new radius and undone, and the refusal of a
// typed text that is no number.
#include "app/edit_object_pages_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/edit_object/features/shell_hole_blend_pages.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "display/views/view_commands.h"
#include "input/message_line.h"
#include "kernel/kernel_ids.h"
#include "shell/window_table.h"
#include "solids/features/blend_regen.h"
#include "solids/features/feature_classes.h"
#include "solids/features/hole_class.h"
#include "solids/features/local_op_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

// Enters the expected volumes through the material a fillet takes off a square edge.
constexpr double kPi = 3.14159265358979323846;

// Fixture for the blend tests and, through derived classes, the shell and hole tests. Its helpers
// change a control first and then hand the matching event to the palette's HandleItem, so a page
// reacts to a state that is already in place. Tests put solids in with Show, bring a tab forward
// with Front and then read the controls back.
class ShellHoleBlendPagesTest : public EditPagesTest {
protected:
    // The base fixture comes first, since the steps after it use what it sets up, such as
    // gAppContext. The startup flag is raised before the window opens, the opened window is made
    // the active one before MessageLine_Create, and the queue is pumped last so that no pending
    // message reaches a test's first step.
    void SetUp() override {
        EditPagesTest::SetUp();
        SolidPrim_EnsureRegistered();
        BlendRegen_EnsureRegistered();
        // A model window to draw the highlights in.
        gStartupDone = 1;
        MessageLine_CreateWindow();
        const int16_t window = OpenModelWindow(1);
        ASSERT_GE(window, 0);
        gAppContext->activeWindow = window;
        MessageLine_Create();
        PumpAllPending();
    }
    // The base fixture is taken down while the message line still exists; then the line goes and
    // the startup flag returns to 0, so that the flag raised in SetUp does not leak into the next
    // test.
    void TearDown() override {
        EditPagesTest::TearDown();
        MessageLine_Delete();
        gStartupDone = 0;
    }
    template <class Page>
    static Page* PageOf() {
        // Finds a page by its class with a dynamic_cast over the palette's pages; the result is
        // null when none matches, and callers that use it directly rely on the tab having been
        // checked or shown before.
        for (qenEntEditCtlPage* p : EntEditDlg_Palette()->Pages())
            if (auto* page = dynamic_cast<Page*>(p))
                return page;
        return nullptr;
    }
    static int32_t UndoSteps() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    static qenListControl* ListOf(int32_t id) {
        return dynamic_cast<qenListControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    // Reads the list as the user would see it, one string per line. A control that is missing or
    // is no list gives an empty vector, because the count stays 0.
    static std::vector<std::string> Lines(int32_t id) {
        std::vector<std::string> out;
        qenListControl* list = ListOf(id);
        int16_t n = 0;
        if (list)
            list->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i) {
            char text[256] = {};
            list->GetItemText(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    static void Notify(int32_t id, qenListControl* list) {
        qenEventList changed(kEvSelChange, list);
        EntEditDlg_Palette()->HandleItem(id, &changed);
    }
    // A click on a line of a single-selection list (-1: off the lines).
    static void Pick(int32_t id, int16_t line) {
        qenListControl* list = ListOf(id);
        // A failed ASSERT leaves this helper alone, not the test that called it, so the test body
        // runs on with the selection unchanged.
        ASSERT_NE(list, nullptr);
        list->SetCurSel(line);
        Notify(id, list);
    }
    // The lines selected in a multiple-selection list, then its notice.
    static void PickMany(int32_t id, std::initializer_list<int16_t> lines) {
        qenListControl* list = ListOf(id);
        ASSERT_NE(list, nullptr);
        int16_t n = 0;
        list->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i)
            list->SetItemSelected(i, 0);
        for (int16_t i : lines)
            list->SetItemSelected(i, 1);
        Notify(id, list);
    }
    static void Push(int32_t id) {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn, EntEditDlg_Palette()->FindControl(id));
        EntEditDlg_Palette()->HandleItem(id, &pushed);
    }
    static void Choose(int32_t id, int32_t data) {
        auto* drop = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        ASSERT_NE(drop, nullptr);
        int16_t index = -1;
        // The entry is found by its data value, which keeps the tests independent of the entry's
        // text and place in the list. A value the list does not hold stops here, before any event
        // is sent.
        ASSERT_TRUE(drop->SelectByData(data, &index));
        qenEventList changed(kEvSelChange, drop);
        EntEditDlg_Palette()->HandleItem(id, &changed);
    }
    static int32_t Chosen(int32_t id) {
        auto* drop = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        // Stays -1 when the control is no drop-down, a value that none of the tests expects, so a
        // missing control shows up as a failed comparison.
        int32_t data = -1;
        int16_t index = -1;
        if (drop)
            drop->GetSelData(&data, &index);
        return data;
    }
    static std::string T(uint32_t id) { return IStringRef(id).Text(); }

    // A block from (0,0,0) to (2,2,2).
    static SolidClass* Block() {
        // The point is the middle of the base: x and y run 1 - 1 to 1 + 1 and z runs 0 to 2, which
        // gives a volume of 8.
        SolidClass* block = Keep(new BlockClass(Pt3D(1, 1, 0), 2.0, 2.0, 2.0));
        EXPECT_NE(block->Body, nullptr);
        return block;
    }
    static int32_t EdgeBetween(BodyData* body, const Pt3D& p, const Pt3D& q) {
        // Kernel entities are counted from 1, so the loop includes the count itself. An edge
        // matches in either direction, because the kernel's start and end need not follow the
        // order in which the caller names the points. No match gives -1, which the callers catch
        // with ASSERT_GT(id, 0).
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i});
            Pt3D s, e;
            if (!KernelGetEdgeInfo(body, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr))
                continue;
            if (((s - p).Length() < 1e-7 && (e - q).Length() < 1e-7) ||
                ((s - q).Length() < 1e-7 && (e - p).Length() < 1e-7))
                return id;
        }
        return -1;
    }
    // The ids come in the body's own order, not sorted; a test that needs an order sorts a copy.
    static std::vector<int32_t> FaceIds(BodyData* body) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}));
        return ids;
    }
    // A blend of the kind and options on the block, its records not yet written.
    static BlendSolidClass* Blend(SolidClass* blank, int kind, int16_t s1, int16_t s2) {
        // The kind and the two options must be set here because they decide the blend code, and
        // with it the page and its fields. The link makes the block the solid being blended. The
        // caller adds the edge records and dimensions before Show or Regenerate.
        auto* blend = Keep(new BlendSolidClass());
        blend->SetKind(static_cast<uint8_t>(kind));
        blend->S1 = s1;
        blend->S2 = s2;
        LinkMgr::AddLink(blank, blend, LINK_SOLID_FILLET, 0, 4);
        return blend;
    }
    static double Volume(SolidClass* s) {
        // A failed query leaves -1.0, which is no possible volume, so the caller's comparison
        // fails along with this check.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
};

// ---- the blend code table -----------------------------------------------------------------------

TEST_F(ShellHoleBlendPagesTest, EachBlendCodeNamesItsPageFieldsAndGlobalValue) {
    using P = BlendCodeRow::Page;
    struct Case {
        int kind;
        int16_t s1, s2, s4;
        double dim3;
        uint32_t code;
        P page;
        int fields;
        bool global;
    };
    // The same kind can lead to quite different codes. Kind 235 with all options 0 gives 0xd00001,
    // one field and a global value; setting the third dimension to 0.5 gives 0x500002, two fields
    // and no global value. Kind 211 turns on S2 in the same way: 21 gives the one-value page, 22
    // the multi-edge page.
    const Case cases[] = {
        {235, 0, 0, 21, 0.0, 0x1000, P::None, 0, false},
        {235, 4, 0, 0, 0.0, 0x100, P::TwoValue, 0, false},
        {235, 0, 0, 0, 0.0, 0xd00001, P::MultiEdge, 1, true},
        {235, 0, 0, 0, 0.5, 0x500002, P::MultiEdge, 2, false},
        {235, 0, 1, 0, 0.0, 0x400800, P::MultiEdge, 1, false},
        {236, 3, 0, 0, 0.0, 0x400200, P::MultiEdge, 2, false},
        {236, 6, 0, 0, 0.0, 0x400, P::None, 0, false},
        {236, 1, 0, 0, 0.0, 0x100008, P::OneValue, 0, false},
        {222, 0, 0, 0, 0.0, 0x100004, P::OneValue, 0, false},
        {221, 0, 0, 0, 0.0, 0x100040, P::OneValue, 0, false},
        {211, 0, 21, 0, 0.0, 0x300008, P::OneValue, 0, false},
        {211, 0, 22, 0, 0.0, 0x600800, P::MultiEdge, 2, false},
        {211, 0, 51, 0, 0.0, 0x601000, P::MultiEdge, 1, false},
        {211, 0, 0, 0, 0.0, 0xf00001, P::MultiEdge, 1, true},
        {211, 0, 20, 0, 0.0, 0xf00002, P::MultiEdge, 2, true},
        {175, 0, 0, 0, 0.0, 0xf00004, P::MultiEdge, 2, true},
        {176, 0, 0, 0, 0.0, 0xe00100, P::MultiEdge, 2, true},
        {176, 0, 30, 0, 0.0, 0xe00200, P::MultiEdge, 4, true},
        {175, 0, 40, 0, 0.0, 0xe00400, P::MultiEdge, 4, true},
    };
    for (const Case& c : cases) {
        // A new solid for every row, so that no option of the row before can colour the code. The
        // third dimension is Dim[2], counted from 0.
        SolidClass s;
        s.SetKind(static_cast<uint8_t>(c.kind));
        s.S1 = c.s1;
        s.S2 = c.s2;
        s.S4 = c.s4;
        s.Dim[2] = c.dim3;
        const uint32_t code = BlendSolidClass::GetOptionBits(&s);
        // This must be fatal: the row looked up next and all the checks on it depend on the code
        // being right.
        ASSERT_EQ(code, c.code) << c.kind << "/" << c.s1 << "/" << c.s2;
        const BlendCodeRow* row = BlendCode_Find(code);
        ASSERT_NE(row, nullptr) << std::hex << code;
        EXPECT_EQ(row->page, c.page) << std::hex << code;
        // A row counts as many fields as it has values with a label; an empty label marks a value
        // the page does not show.
        int fields = 0;
        for (const BlendValueSpec& v : row->values)
            fields += v.label.Empty() ? 0 : 1;
        EXPECT_EQ(fields, c.fields) << std::hex << code;
        EXPECT_EQ(BlendSolidClass::HasCommonValue(&s, -1), c.global) << std::hex << code;
        EXPECT_EQ(row->global, c.global) << std::hex << code;
        // Two separate answers must agree: the page named in the table row and the solid's own
        // test for multi-edge editing.
        EXPECT_EQ(c.page == P::MultiEdge, BlendSolidClass::IsMultiEdgeEditable(&s, -1));
    }
    // The cases above reach 19 different codes, so two rows of the table are covered by the count
    // alone. Adding or removing a row fails here until the number follows.
    EXPECT_EQ(BlendCode_Table().size(), 21u);
    EXPECT_EQ(BlendCode_Find(0), nullptr);
}

// ---- the multi-edge page ------------------------------------------------------------------------

TEST_F(ShellHoleBlendPagesTest, AFilletsRadiusTypedForOneEdgeRebuildsTheSolidInOneUndoStep) {
    SolidClass* block = Block();
    // The two edges lie diagonally across the block, one at y = 0, z = 0 and the other at y = 2, z
    // = 2. They share no face, so the fillets do not meet and the volumes they remove can simply
    // be added.
    const int32_t front = EdgeBetween(block->Body, Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    const int32_t back = EdgeBetween(block->Body, Pt3D(0, 2, 2), Pt3D(2, 2, 2));
    ASSERT_GT(front, 0);
    ASSERT_GT(back, 0);
    BlendSolidClass* fillet = Blend(block, SOLID_KIND_BLEND, 0, 0);
    for (int32_t edge : {front, back}) {
        int32_t f1 = -1, f2 = -1;
        KernelGetEdgeFaceIds(block->Body, edge, &f1, &f2);
        fillet->SetEdgeParam1(edge, f1, f2, 0.2, 0);
    }
    // Dim[5] holds the blend's global value, apart from the radius in each edge record; both start
    // at 0.2.
    fillet->Dim[5] = 0.2;
    ASSERT_EQ(fillet->Regenerate(), 1);
    block->SetHighlighted(0);
    // A fillet takes the square r * r less a quarter circle, along the edge. For r = 0.2 and
    // length 2 that is 0.2146 * 0.04 * 2 = 0.0172, so two fillets leave about 7.9657 of the
    // block's 8.
    auto removed = [](double r, double length) { return (1.0 - kPi / 4.0) * r * r * length; };
    EXPECT_NEAR(Volume(fillet), 8.0 - 2.0 * removed(0.2, 2.0), 1e-6);

    Show({fillet});
    using P = qenSolBlendMultiEdgeEditPage;
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    auto* page = PageOf<P>();
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> lines = Lines(P::kList);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], T(2487) + "_" + std::to_string(front) + "  L=0.20");
    EXPECT_EQ(lines[1], T(2487) + "_" + std::to_string(back) + "  L=0.20");
    EXPECT_EQ(Text(P::kGroup), T(2489)) << "no row current after a load";
    EXPECT_TRUE(Visible(P::kGlobal));
    EXPECT_FALSE(Visible(P::kValue2));

    Pick(P::kList, 1);
    EXPECT_EQ(page->CurrentRow(), 1);
    EXPECT_EQ(Text(P::kGroup), T(3108) + " 2 / 2");
    ASSERT_TRUE(page->HighlightDrawn());
    EXPECT_TRUE(page->MarkedPoints().empty()) << "no positions on a plain fillet";
    Pick(P::kList, -1);
    EXPECT_FALSE(page->HighlightDrawn());

    Pick(P::kList, 1);
    Type(P::kValue1, "0.3");
    // Counted after the typing and just before Apply, so the difference is what Apply alone adds:
    // the changed record and the rebuilt body have to share one step.
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    double r = 0.0;
    ASSERT_TRUE(fillet->GetEdgeParams(back, nullptr, nullptr, &r, nullptr));
    EXPECT_DOUBLE_EQ(r, 0.3);
    ASSERT_TRUE(fillet->GetEdgeParams(front, nullptr, nullptr, &r, nullptr));
    EXPECT_DOUBLE_EQ(r, 0.2) << "the other edge keeps its radius";
    // Proves that the body was rebuilt and not just the record changed: 8 - 0.0172 - 0.0386, about
    // 7.9442.
    EXPECT_NEAR(Volume(fillet), 8.0 - removed(0.2, 2.0) - removed(0.3, 2.0), 1e-6);
    EXPECT_EQ(Lines(P::kList)[1], T(2487) + "_" + std::to_string(back) + "  L=0.30");

    // One undo has to bring back both the stored radius and the body built from it, which is why
    // the volume is measured again.
    Undo_DoUndo(0);
    ASSERT_TRUE(fillet->GetEdgeParams(back, nullptr, nullptr, &r, nullptr));
    EXPECT_DOUBLE_EQ(r, 0.2);
    EXPECT_NEAR(Volume(fillet), 8.0 - 2.0 * removed(0.2, 2.0), 1e-6);
}

TEST_F(ShellHoleBlendPagesTest, TypedValuesStayWithTheirRowAndAGlobalValueIsStoredAsItsMagnitude) {
    SolidClass* block = Block();
    BlendSolidClass* chamfer = Blend(block, SOLID_KIND_CHAMFER, 0, 0);  // 0xe00100
    // Both records start with equal values, so a typed value that lands in the wrong row shows at
    // once. The checks below read the records, not the body.
    chamfer->SetEdgeParam2(11, -1, -1, 0.1, 0.2, 0);
    chamfer->SetEdgeParam2(12, -1, -1, 0.1, 0.2, 0);
    chamfer->Dim[5] = 0.5;
    Show({chamfer});
    using P = qenSolBlendMultiEdgeEditPage;
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    EXPECT_EQ(Lines(P::kList)[0], "E_11  " + T(256) + "=0.10 " + T(257) + "=0.20");
    Pick(P::kList, 0);
    Type(P::kValue2, "0.25");
    // Moving to the other row makes the page keep what was typed for row 1 and load the fields
    // anew. Nothing is written to the solid yet, but the list already shows the typed value, with
    // three decimals where the loaded one had two.
    Pick(P::kList, 1);
    EXPECT_EQ(Lines(P::kList)[0], "E_11  " + T(256) + "=0.10 " + T(257) + "=0.250");
    EXPECT_DOUBLE_EQ(Number(P::kValue2), 0.2) << "row 2's own value";
    Type(P::kGlobal, "-3");
    auto* page = PageOf<P>();
    page->Apply();
    double v0 = 0.0, v1 = 0.0;
    ASSERT_TRUE(chamfer->GetEdgeParamsEx(11, nullptr, nullptr, &v0, &v1, nullptr));
    EXPECT_DOUBLE_EQ(v0, 0.1);
    EXPECT_DOUBLE_EQ(v1, 0.25);
    ASSERT_TRUE(chamfer->GetEdgeParamsEx(12, nullptr, nullptr, &v0, &v1, nullptr));
    EXPECT_DOUBLE_EQ(v1, 0.2);
    // The sign is dropped on writing: -3 typed becomes 3.0.
    EXPECT_DOUBLE_EQ(chamfer->Dim[5], 3.0);
}

TEST_F(ShellHoleBlendPagesTest, AnglesStayDegreesInAMillimetreDocumentAndTheLayoutFollowsTheCode) {
    gPrefsStore->UnitGroup()->SetUnitType(4);  // millimetres
    SolidClass* block = Block();
    BlendSolidClass* chamfer = Blend(block, SOLID_KIND_CHAMFER_ANGLE, 0, 40);  // 0xe00400
    // Lengths are stored in inches, so 1 / 25.4 shows as 1.0 and 2 / 25.4 as 2.0 in millimetres.
    // The angles are stored in degrees and pass unconverted; 7.5 shows as 7 degrees 30 minutes.
    chamfer->SetEdgeParam4(21, 1.0 / 25.4, 45.0, 2.0 / 25.4, 7.5);
    Show({chamfer});
    using P = qenSolBlendMultiEdgeEditPage;
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    const std::string line = Lines(P::kList).at(0);
    EXPECT_EQ(line, "E_21  " + T(256) + "=1.0 " + T(258) + "=45\xb0 " + T(257) + "=2.0 " + T(259) +
                        "=7\xb0 30'");
    Rect16 r{};
    EntEditDlg_Palette()->GetItemRect(P::kList, &r);
    // Despite its name this is the list's place under the 0xe00400 layout with four fields and a
    // global value, kept to compare with the next layout.
    const Rect16 created = r;
    EXPECT_TRUE(Visible(P::kValue4));
    Pick(P::kList, 0);
    Type(P::kValue2, "30");
    PageOf<P>()->Apply();
    double v[4] = {};
    ASSERT_TRUE(chamfer->GetEdgeParam4(21, &v[0], &v[1], &v[2], &v[3]));
    // Had the angle gone through the length conversion, 30 / 25.4 would be stored. The length
    // beside it was not typed and must come back unchanged by the trip through millimetres.
    EXPECT_DOUBLE_EQ(v[1], 30.0) << "an angle is written as typed";
    EXPECT_NEAR(v[0], 1.0 / 25.4, 1e-12);

    // 0x500002: two fields, no global value; the list ends 25 lower.
    BlendSolidClass* blend = Blend(block, SOLID_KIND_EDGE_BLEND, 0, 0);
    // Any effect of the options is excluded here, as S1 and S2 are 0: the nonzero third dimension
    // alone turns the code from 0xd00001 into 0x500002.
    blend->Dim[2] = 1.0;
    blend->SetEdgeParam2(31, -1, -1, 0.1, 0.2, 0);
    Show({blend});
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    EXPECT_FALSE(Visible(P::kGlobal));
    EXPECT_TRUE(Visible(P::kValue2));
    EXPECT_FALSE(Visible(P::kValue3));
    EntEditDlg_Palette()->GetItemRect(P::kList, &r);
    // The list now begins 25 higher and ends 25 lower than under 0xe00400, so it is 50 taller. The
    // layout therefore has to be worked out again on every load and not added to the last one.
    EXPECT_EQ(r.top + 25, created.top) << "0xe00400 moved the list 25 down";
    EXPECT_EQ(r.bottom, created.bottom + 25);
}

TEST_F(ShellHoleBlendPagesTest, APositionalRowMarksBothPlacesAndARowWhoseEdgeChangedIsSkipped) {
    SolidClass* block = Block();
    const int32_t front = EdgeBetween(block->Body, Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    const int32_t back = EdgeBetween(block->Body, Pt3D(0, 2, 2), Pt3D(2, 2, 2));
    // With S2 = 22 the second value of a record is a position along the edge, as a fraction from 0
    // to 1, and records are addressed by their number, counted from 1.
    BlendSolidClass* blend = Blend(block, SOLID_KIND_BLEND, 0, 22);  // 0x600800
    blend->SetEdgeValues(1, front, 0.2, 0.25);
    blend->SetEdgeValues(2, back, 0.2, 0.5);
    Show({blend});
    using P = qenSolBlendMultiEdgeEditPage;
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    auto* page = PageOf<P>();
    Pick(P::kList, 0);
    // Loaded and current position are both 0.25 at this point, so a single mark is enough.
    ASSERT_EQ(page->MarkedPoints().size(), 1u);
    Type(P::kValue2, "0.5");
    // Leaving the row and coming back makes the page keep the typed 0.5 and mark the row again,
    // now with two different positions.
    Pick(P::kList, 1);
    Pick(P::kList, 0);
    ASSERT_EQ(page->MarkedPoints().size(), 2u) << "the loaded and the typed position";
    Pt3D quarter, half;
    // The quarter point is asked from the model because it depends on the edge's direction: x =
    // 0.5 or x = 1.5. The middle is (1, 0, 0) either way, so that one can be checked against fixed
    // numbers as well.
    ASSERT_TRUE(GEI_EdgeParamRange(block, front, 0.25, &quarter));
    ASSERT_TRUE(GEI_EdgeParamRange(block, front, 0.5, &half));
    EXPECT_LT((page->MarkedPoints()[0] - quarter).Length(), 1e-9);
    EXPECT_LT((page->MarkedPoints()[1] - half).Length(), 1e-9);
    EXPECT_LT((half - Pt3D(1, 0, 0)).Length(), 1e-9);
    Pick(P::kList, -1);
    EXPECT_TRUE(page->MarkedPoints().empty());
    EXPECT_FALSE(page->HighlightDrawn());

    // Row 2 typed too; meanwhile record 1 names another edge: only row 2 is written.
    Pick(P::kList, 1);
    Type(P::kValue1, "0.4");
    // Row 1 still carries its typed 0.5 for the front edge when its record is given to edge 999.
    // Apply has to compare the edge and not just the record number, or the 0.5 would land on an
    // edge the user never chose.
    blend->SetEdgeValues(1, 999, 0.2, 0.25);
    page->Apply();
    int32_t edge = 0;
    double v0 = 0.0, v1 = 0.0;
    ASSERT_TRUE(blend->GetEdgeValues(1, &edge, &v0, &v1));
    EXPECT_EQ(edge, 999);
    EXPECT_DOUBLE_EQ(v1, 0.25) << "the record of another edge is left alone";
    ASSERT_TRUE(blend->GetEdgeValues(2, &edge, &v0, &v1));
    EXPECT_EQ(edge, back);
    EXPECT_DOUBLE_EQ(v0, 0.4);
    // Typed was the first value alone; the position keeps its loaded 0.5.
    EXPECT_DOUBLE_EQ(v1, 0.5);
}

TEST_F(ShellHoleBlendPagesTest, AHighlightTheWindowDrewOverIsDroppedNotInvertedBack) {
    SolidClass* block = Block();
    const int32_t front = EdgeBetween(block->Body, Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    BlendSolidClass* fillet = Blend(block, SOLID_KIND_BLEND, 0, 0);
    fillet->SetEdgeParam1(front, -1, -1, 0.2, 0);
    fillet->SetEdgeParam1(front + 1, -1, -1, 0.2, 0);
    Show({fillet});
    using P = qenSolBlendMultiEdgeEditPage;
    Front(P::kKindId);
    auto* page = PageOf<P>();
    Pick(P::kList, 0);
    ASSERT_TRUE(page->HighlightDrawn());
    // A highlight drawn by inverting is removed by inverting again. On a newly drawn picture that
    // second pass would draw it instead, so the page has to notice the new drawing and forget its
    // highlight.
    View_CountDrawView();  // the window drawn again: the highlight went with its picture
    EXPECT_FALSE(page->HighlightDrawn());
    Pick(P::kList, 1);
    EXPECT_TRUE(page->HighlightDrawn()) << "the new row is drawn on the new picture";
    // Which other tab comes forward does not matter; any of them hides the page, and hiding must
    // take the highlight away.
    for (int32_t tab : Tabs())
        if (tab != P::kKindId) {
            Front(tab);  // another tab: the page hides
            break;
        }
    EXPECT_FALSE(page->HighlightDrawn());
}

TEST_F(ShellHoleBlendPagesTest, SeveralBlendsHideTheMultiEdgePageAndShareTheValuePages) {
    SolidClass* block = Block();
    BlendSolidClass* a = Blend(block, SOLID_KIND_BLEND, 0, 0);
    BlendSolidClass* b = Blend(block, SOLID_KIND_BLEND, 0, 0);
    a->SetEdgeParam1(1, -1, -1, 0.2, 0);
    b->SetEdgeParam1(1, -1, -1, 0.2, 0);
    // Either solid alone has a code with the multi-edge page. It is the second solid that hides
    // the page, since its rows belong to the edges of one solid.
    Show({a, b});
    EXPECT_FALSE(Tab(qenSolBlendMultiEdgeEditPage::kKindId));

    // One-value: any number, differing values blank, one value written into all.
    BlendSolidClass* r1 = Blend(block, SOLID_KIND_ROUND_BY_ID, 0, 0);
    BlendSolidClass* r2 = Blend(block, SOLID_KIND_ROUND_BY_ID, 0, 0);
    r1->Dim[0] = 0.1;
    r2->Dim[0] = 0.2;
    // r1 gets a record and r2 none, yet the one-value page shows for both; the two-value page
    // further down is stricter about this.
    r1->SetEdgeParam1(5, -1, -1, 0.1, 0);
    using One = qenSolBlend1ValueEditPage;
    Show({r1, r2});
    ASSERT_TRUE(Tab(One::kKindId));
    EXPECT_EQ(Text(One::kValue), "");
    // A blank field stands for differing values and is not a value itself: applying it must not
    // level 0.1 and 0.2.
    PageOf<One>()->Apply();
    EXPECT_DOUBLE_EQ(r1->Dim[0], 0.1) << "nothing typed";
    Type(One::kValue, "0.15");
    PageOf<One>()->Apply();
    EXPECT_DOUBLE_EQ(r1->Dim[0], 0.15);
    EXPECT_DOUBLE_EQ(r2->Dim[0], 0.15);
    double v = 0.0;
    ASSERT_TRUE(r1->GetEdgeParams(5, nullptr, nullptr, &v, nullptr));
    EXPECT_DOUBLE_EQ(v, 0.1) << "records are not touched";

    // Two-value: a solid without records does not show the page; only the typed end changes.
    using Two = qenSolBlend2ValueEditPage;
    BlendSolidClass* bare = Blend(block, SOLID_KIND_EDGE_BLEND, 4, 0);
    Show({bare});
    EXPECT_FALSE(Tab(Two::kKindId));
    BlendSolidClass* t1 = Blend(block, SOLID_KIND_EDGE_BLEND, 4, 0);
    BlendSolidClass* t2 = Blend(block, SOLID_KIND_EDGE_BLEND, 4, 0);
    for (BlendSolidClass* t : {t1, t2}) {
        t->Dim[0] = 0.1;
        t->Dim[1] = 0.3;
        t->SetEdgeParam2(7, 3, 4, 0.1, 0.3, 1);
        t->SetEdgeParam2(8, 5, 6, 0.1, 0.3, 0);
    }
    // The starts agree at 0.1 and the ends differ, 0.3 against 0.35, so one field is filled and
    // the other blank.
    t2->Dim[1] = 0.35;
    t2->SetEdgeParam2(7, 3, 4, 0.1, 0.35, 1);
    Show({t1, t2});
    ASSERT_TRUE(Tab(Two::kKindId));
    EXPECT_DOUBLE_EQ(Number(Two::kStart), 0.1);
    EXPECT_EQ(Text(Two::kEnd), "");
    Type(Two::kEnd, "0.5");
    PageOf<Two>()->Apply();
    for (BlendSolidClass* t : {t1, t2}) {
        EXPECT_DOUBLE_EQ(t->Dim[0], 0.1);
        EXPECT_DOUBLE_EQ(t->Dim[1], 0.5);
        int32_t fa = 0, fb = 0;
        double v0 = 0.0, v1 = 0.0;
        int16_t chain = 0;
        // Unlike the one-value page, this page writes the typed end into the edge records too. The
        // record has to keep its faces, its chain flag and its start value while the end changes.
        ASSERT_TRUE(t->GetEdgeParamsEx(7, &fa, &fb, &v0, &v1, &chain));
        EXPECT_EQ(fa, 3);
        EXPECT_EQ(fb, 4);
        EXPECT_EQ(chain, 1);
        EXPECT_DOUBLE_EQ(v0, 0.1);
        EXPECT_DOUBLE_EQ(v1, 0.5);
    }
}

TEST_F(ShellHoleBlendPagesTest, ATextThatIsNoNumberIsRefusedWithAMessageAndWritesNothing) {
    SolidClass* block = Block();
    BlendSolidClass* r = Blend(block, SOLID_KIND_ROUND_BY_ID, 0, 0);
    r->Dim[0] = 0.1;
    Show({r});
    using One = qenSolBlend1ValueEditPage;
    ASSERT_TRUE(Tab(One::kKindId));
    Type(One::kValue, "abc");
    // The message has to be announced before Apply, which is what brings it up.
    ExpectMessage();
    const int32_t steps = UndoSteps();
    Apply();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], T(5805));
    EXPECT_DOUBLE_EQ(r->Dim[0], 0.1);
    // Leaves open whether the refused Apply records an empty step; more than one is wrong. What
    // counts is that the value is unchanged and the solid is not marked as changed.
    EXPECT_LE(UndoSteps(), steps + 1);
    EXPECT_FALSE(r->IsDirty(255));
}

// ---- shells -------------------------------------------------------------------------------------

class ShellPageTest : public ShellHoleBlendPagesTest {
protected:
    using P = qenSolShellEditPage;
    // A shell over the block: its own records for two faces (0.2 and 0, an opening), the
    // others at the default 0.1.
    void SetUp() override {
        ShellHoleBlendPagesTest::SetUp();
        block = Block();
        faces = FaceIds(block->Body);
        ASSERT_EQ(faces.size(), 6u);
        shell = Keep(new ShellSolidClass());
        shell->SetKind(SOLID_KIND_SHELL);
        LinkMgr::AddLink(block, shell, LINK_SOLID_SHELL, 0, 4);
        shell->Dim[0] = 0.1;
        std::vector<int32_t> sorted = faces;
        std::sort(sorted.begin(), sorted.end());
        walled = sorted[5];
        open = sorted[4];
        shell->SetFaceParams(walled, 0.2, 7);
        shell->SetFaceParams(open, 0.0, 0);
        std::sort(sorted.begin(), sorted.end());
        Show({shell});
        ASSERT_TRUE(Tab(P::kKindId));
        Front(P::kKindId);
        page = PageOf<P>();
        ASSERT_NE(page, nullptr);
    }
    // Builds a list line as the page writes it, with the face id padded to four digits: id 12
    // gives "_0012", two blanks and then the value.
    static std::string FaceLine(int32_t id, const std::string& value) {
        char line[128];
        std::snprintf(line, sizeof line, "%s_%04d  %s", IStringRef(2270).Text(), id,
                      value.c_str());
        return line;
    }
    double Thickness(int32_t face) const {
        double t = -1.0;
        int16_t flag = 0;
        // A face without its own record gives -1.0 and not the shell's default, so tests can tell
        // "no record" from an opening, which is 0.0.
        return shell->GetFaceParams(face, &t, &flag) ? t : -1.0;
    }
    SolidClass* block = nullptr;
    ShellSolidClass* shell = nullptr;
    std::vector<int32_t> faces;
    int32_t walled = 0, open = 0;
    P* page = nullptr;
};

TEST_F(ShellPageTest, OwnRecordsComeFirstAndAnOpeningShowsItsText) {
    const std::vector<std::string> lines = Lines(P::kList);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], FaceLine(open, T(2486)));
    EXPECT_EQ(lines[1], FaceLine(walled, "0.200"));
    std::vector<int32_t> rest;
    for (int32_t f : faces)
        if (f != open && f != walled)
            rest.push_back(f);
    std::sort(rest.begin(), rest.end());
    // The first two lines belong to the faces with records; the other four follow in order of id
    // and show the default thickness.
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(lines[i + 2], FaceLine(rest[i], "0.100"));
    EXPECT_EQ(Text(P::kGroup), T(2178)) << "no face selected";
    EXPECT_EQ(Enabled(P::kThickness), 0);
}

TEST_F(ShellPageTest, DifferingFacesLeaveTheFieldBlankAndATypedValueFollowsItsFaces) {
    PickMany(P::kList, {1, 2});
    EXPECT_EQ(Text(P::kThickness), "");
    EXPECT_EQ(Text(P::kGroup), "2 of 6 Selected");
    page->Apply();
    EXPECT_DOUBLE_EQ(Thickness(walled), 0.2);
    EXPECT_FALSE(shell->IsDirty(255));

    // Typed for line 3, then a click on line 4: line 3 keeps the typed value.
    PickMany(P::kList, {3});
    EXPECT_EQ(Text(P::kGroup), T(2270) + " 4 / 6");
    Type(P::kThickness, "0.3");
    PickMany(P::kList, {4});
    EXPECT_EQ(Number(P::kThickness), 0.1);
    // The typed value waits in the page's own face list until Apply; the shell has no record for
    // this face so far.
    EXPECT_EQ(page->Faces()[3].current, 0.3);
    page->Apply();
    EXPECT_DOUBLE_EQ(Thickness(page->Faces()[3].id), 0.3);
    EXPECT_DOUBLE_EQ(shell->Dim[0], 0.1) << "walls of 0.2, 0.3 and 0.1: the default stays";
}

TEST_F(ShellPageTest, TheGroupButtonTurnsThroughItsGroupsAndATypedValueGoesToTheWholeGroup) {
    EXPECT_EQ(Text(P::kSelect), T(2495));
    // The opening is selected while 0.05 is typed, and then the button changes the selection. Here
    // the value goes to the newly selected group and not to the face it was typed for, the reverse
    // of a click in the list, where it stays with the old faces.
    PickMany(P::kList, {0});
    Type(P::kThickness, "0.05");
    Push(P::kSelect);  // mode 0: every face with a wall
    EXPECT_EQ(Text(P::kSelect), T(2496));
    EXPECT_EQ(Text(P::kGroup), "5 of 6 Selected");
    EXPECT_EQ(page->Faces()[0].current, 0.0) << "the opening is not in the walls group";
    EXPECT_EQ(page->Faces()[1].current, 0.05) << "the walls took the value typed";
    // The button's text runs through three strings, so after three pushes it shows the same one
    // again: 2496, 2497, 2495, 2496.
    Push(P::kSelect);
    EXPECT_EQ(Text(P::kSelect), T(2497));
    Push(P::kSelect);
    EXPECT_EQ(Text(P::kSelect), T(2495));
    Push(P::kSelect);
    EXPECT_EQ(Text(P::kSelect), T(2496));
    PickMany(P::kList, {1});
    EXPECT_EQ(Text(P::kSelect), T(2495)) << "a list click turns it back";

    // Every wall to 0.25 through the walls group, then Apply: the default becomes it.
    Push(P::kSelect);
    Type(P::kThickness, "0.25");
    page->Apply();
    for (int32_t f : faces)
        EXPECT_DOUBLE_EQ(Thickness(f), f == open ? 0.0 : 0.25) << f;
    // All five walls now agree on 0.25 and the opening does not count, so the default follows.
    // With walls of different thickness it stays as it was.
    EXPECT_DOUBLE_EQ(shell->Dim[0], 0.25);
}

TEST_F(ShellPageTest, ASecondSolidSwitchesThePageOffAndALostFaceIsNotWritten) {
    ShellSolidClass* other = Keep(new ShellSolidClass());
    other->SetKind(SOLID_KIND_SHELL);
    Show({shell, other});
    EXPECT_FALSE(Tab(P::kKindId));
    Show({shell});
    ASSERT_TRUE(Tab(P::kKindId));
    PickMany(P::kList, {2});
    const int32_t face = page->Faces()[2].id;
    Type(P::kThickness, "0.4");
    // The hollowed solid loses its faces before Apply (rebuilt without them).
    LinkMgr::Unlink(block, shell);
    // The typed 0.4 is still waiting in the page. Apply has to check the face against the solid as
    // it is now; otherwise it would create a record for a face that is gone.
    page->Apply();
    EXPECT_EQ(Thickness(face), -1.0);
}

// ---- holes --------------------------------------------------------------------------------------

class HolePageTest : public ShellHoleBlendPagesTest {
protected:
    using P = qenSolHoleEditPage;
    // Sets what the hole kinds share; a test that needs a second diameter or angle sets it itself,
    // so that a plain hole starts without them.
    HoleClass* Hole(int32_t kind, double diameter, double depth) {
        auto* hole = Keep(new HoleClass(kind, 0));
        hole->SetDiameter(diameter, false);
        hole->SetDepth(depth, false);
        hole->SetTaperAngle(0.0, false);
        return hole;
    }
};

TEST_F(HolePageTest, APlainHoleProposesTheSecondSizesOfACounterboreAndACountersink) {
    HoleClass* hole = Hole(SOLID_KIND_HOLE, 10.0, 20.0);
    Show({hole});
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    EXPECT_EQ(Chosen(P::kKind), SOLID_KIND_HOLE);
    EXPECT_EQ(Enabled(P::kSecondDiameter), 0);
    // The plain hole has no second sizes, so the page fills in proposals: 11.0 and 4.0 for a hole
    // of diameter 10 and depth 20. Choosing the countersink next keeps the 11.0, but the second
    // value changes its meaning and its label.
    Choose(P::kKind, SOLID_KIND_COUNTERBORE);
    EXPECT_DOUBLE_EQ(Number(P::kSecondDiameter), 11.0);
    EXPECT_DOUBLE_EQ(Number(P::kSecondValue), 4.0);
    Choose(P::kKind, SOLID_KIND_COUNTERSINK);
    EXPECT_DOUBLE_EQ(Number(P::kSecondDiameter), 11.0);
    EXPECT_EQ(Text(P::kSecondValueLabel), T(623));
    PageOf<P>()->Apply();
    EXPECT_EQ(hole->GetKind(), SOLID_KIND_COUNTERSINK);
    EXPECT_DOUBLE_EQ(hole->GetSecondDiameter(false), 11.0);
    // Nothing was typed: the proposed diameter and angle are written because the kind changed,
    // while the depth stays as stored.
    EXPECT_DOUBLE_EQ(hole->GetSecondAngle(false), 45.0);
    EXPECT_DOUBLE_EQ(hole->GetDepth(false), 20.0);
}

TEST_F(HolePageTest, ACountersinkTurnedCounterboreKeepsItsDiameterAndTheTypesGoverTheDepth) {
    HoleClass* hole = Hole(SOLID_KIND_COUNTERSINK, 10.0, 20.0);
    hole->SetSecondDiameter(14.0, false);
    hole->SetSecondAngle(60.0, false);
    Show({hole});
    Front(P::kKindId);
    Choose(P::kKind, SOLID_KIND_COUNTERBORE);
    // A stored second diameter wins over the proposed 11.0. The countersink has no stored second
    // depth, so the proposed 4.0 appears there.
    EXPECT_DOUBLE_EQ(Number(P::kSecondDiameter), 14.0);
    EXPECT_DOUBLE_EQ(Number(P::kSecondValue), 4.0);
    // Turning back to the stored kind must bring back the stored 60 degrees, neither the 4.0 just
    // shown nor a newly proposed 45.
    Choose(P::kKind, SOLID_KIND_COUNTERSINK);
    PageOf<P>()->Apply();
    EXPECT_DOUBLE_EQ(hole->GetSecondAngle(false), 60.0) << "the stored angle, not rewritten";
    EXPECT_DOUBLE_EQ(hole->GetSecondDiameter(false), 14.0);

    Show({hole});
    // Types 1, 2 and 3 leave no depth to type, so the field is blank and disabled; type 0 gives
    // back the stored 20.0.
    for (int32_t type : {1, 2, 3}) {
        Choose(P::kType, type);
        EXPECT_EQ(Text(P::kDepth), "") << type;
        EXPECT_EQ(Enabled(P::kDepth), 0) << type;
    }
    Choose(P::kType, 0);
    EXPECT_DOUBLE_EQ(Number(P::kDepth), 20.0);
    EXPECT_EQ(Enabled(P::kDepth), 1);
    Choose(P::kType, 2);
    PageOf<P>()->Apply();
    EXPECT_EQ(hole->GetHoleType(), 2);
    // The field is blank when type 2 is applied. Writing it as a number would lose the depth that
    // type 0 needs again later.
    EXPECT_DOUBLE_EQ(hole->GetDepth(false), 20.0) << "the depth is written only when typed";
}

TEST_F(HolePageTest, TwoHolesSwitchThePageOffAndAnotherTabsApplyKeepsTheNewHolesKind) {
    HoleClass* a = Hole(SOLID_KIND_HOLE, 10.0, 20.0);
    HoleClass* b = Hole(SOLID_KIND_COUNTERBORE, 6.0, 8.0);
    b->SetHoleType(3);
    Show({a, b});
    EXPECT_FALSE(Tab(P::kKindId));
    Show({a});
    Front(P::kKindId);
    // The page was last in front with hole a, a plain hole of another type. It must load b
    // although its tab is not shown: Apply writes the kind and type in its drop-downs, and a's
    // values left there would turn b into a plain hole.
    Show({b});  // the hole page is not the shown tab now
    EXPECT_EQ(Chosen(P::kKind), SOLID_KIND_COUNTERBORE);
    EXPECT_EQ(Chosen(P::kType), 3);
    PageOf<P>()->Apply();
    EXPECT_EQ(b->GetKind(), SOLID_KIND_COUNTERBORE);
    EXPECT_EQ(b->GetHoleType(), 3);
    // The hole shown earlier is no longer the page's target and must not receive b's kind.
    EXPECT_EQ(a->GetKind(), SOLID_KIND_HOLE);
}

}  // namespace
}  // namespace zdtest
