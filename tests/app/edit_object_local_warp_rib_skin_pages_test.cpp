// The face move, thicken, offset face, deform, bend, twist, stretch, stitch, rib, sketch and skin
// pages of the Edit Object palette on hand-built feature solids (the main loop flattens them, so
// no command leaves one behind): what each page shows for one or several solids, what one Apply
// writes and skips, the sliders and boundary buttons of the deform page, the rib's side mode and
// the skin's mixed switches; a bend rebuilt with a new radius and undone, and a rebuild that
// fails undone with the palette's message.
#include "app/edit_object_pages_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/edit_object/features/local_op_pages.h"
#include "dialogs/edit_object/features/rib_sketch_skin_pages.h"
#include "dialogs/edit_object/features/warp_stitch_pages.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/body_queries.h"
#include "model/warp_bodies.h"
#include "solids/features/feature_classes.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/other_regen.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

// Builds solids of each feature kind by hand, fills their dimensions, options and axes, and works
// the pages as a user would: select, type or click, Apply, then read the solid back. The fixture
// swaps the rebuild handlers of these kinds for one that reports success and changes nothing, so
// what a solid holds after Apply is what the page wrote. One test puts the real bend handler back,
// and later a failing one; TearDown restores them all. The undo count is the second witness,
// telling whether an Apply recorded anything. Lengths are stored in inches and shown in the
// document's unit.
constexpr int16_t kMmDoc = 4;  // the millimetre unit type
// The order matters: saved_ is filled in the same order, and TearDown pairs the two by index.
constexpr int32_t kStubKinds[] = {SOLID_KIND_BEND, SOLID_KIND_MOVE_FACE, SOLID_KIND_THICKEN, SOLID_KIND_OFFSET_FACE,
                                  SOLID_KIND_DEFORM,    SOLID_KIND_TWIST,   SOLID_KIND_STRETCH,
                                  SOLID_KIND_STITCHED,  SOLID_KIND_RIB,     SOLID_KIND_SKETCH,
                                  SOLID_KIND_SECTION_LOFT};

class FeaturePagesTest : public EditPagesTest {
protected:
    void SetUp() override {
        EditPagesTest::SetUp();
        SolidPrim_EnsureRegistered();
        // The real handlers are registered before the loop reads them. The other way round, saved_
        // would miss them and the registration could replace the stubs.
        SolidRegen_RegisterFamilies();
        // The solids here have no inputs to rebuild from: their rebuild keeps them as they are,
        // so each test sees what the page wrote.
        for (int32_t kind : kStubKinds) {
            saved_.push_back(SolidRegen_GetHandler(kind));
            // A handler returns 1 for a successful rebuild and 0 for a failed one; the bend test
            // below uses 0 to provoke the palette's message.
            SolidRegen_RegisterHandler(kind, [](SolidClass*) -> int16_t { return 1; });
        }
    }
    void TearDown() override {
        // Runs over what was saved, not over the whole kind list, so a SetUp that stopped early
        // restores only the handlers it replaced.
        for (size_t i = 0; i < saved_.size(); ++i)
            SolidRegen_RegisterHandler(kStubKinds[i], saved_[i]);
        // The preferences outlive a test, so the unit goes back to inches here; otherwise a
        // millimetre test would change the numbers of the next one.
        gPrefsStore->UnitGroup()->SetUnitType(1);
        EditPagesTest::TearDown();
    }
    // The tests compare this count before and after an Apply, so the absolute number does not
    // matter. A document without an undo list counts as 0.
    static int32_t UndoSteps() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    static void Millimetres() { gPrefsStore->UnitGroup()->SetUnitType(kMmDoc); }
    // The result has a kind but no body and no links, which is enough for the pages as long as the
    // rebuild is stubbed.
    static SolidClass* Feature(uint8_t kind) {
        SolidClass* s = Keep(new SolidClass());
        s->SetKind(kind);
        return s;
    }
    template <class Page>
    static void Open(std::initializer_list<EntData*> list) {
        Show(list);
        // A failed ASSERT leaves this helper only, and the calling test goes on after it.
        ASSERT_TRUE(Tab(Page::kKindId)) << Page::kKindId;
        Front(Page::kKindId);
    }
    // Typing as the window system reports it: the text, then its notice through the palette.
    static void Key(int32_t id, const char* text) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        qenDialog::DispatchEvent(EntEditDlg_Palette(), id, &changed);
    }
    // A click on a check box as the window system turns it (three-state: cleared, checked,
    // mixed, cleared; two-state: cleared, checked), then its notice through the palette.
    static void ClickBox(int32_t id) {
        qenCheckBtnControl* box = CheckBox(id);
        ASSERT_NE(box, nullptr) << id;
        const bool three = box->TestStyle(0x1) != 0;
        // The new state is set before the notice goes out, because the page's handler reads the
        // box when it is told of the click. A checked box goes to mixed (-1) if it has three
        // states and to cleared if it has two; a mixed one goes to cleared.
        box->SetCheck(box->IsIndeterminate() ? 0 : box->IsChecked() ? (three ? -1 : 0) : 1);
        qenEvent clicked(kEvCheckClicked, kEvGroupCheckBtn, box);
        qenDialog::DispatchEvent(EntEditDlg_Palette(), id, &clicked);
    }
    // Sends the notice alone: unlike ClickBox it does not set the button itself.
    static void ClickRadio(int32_t id) {
        qenControl* b = EntEditDlg_Palette()->FindControl(id);
        ASSERT_NE(b, nullptr) << id;
        qenEvent clicked(kEvRadioClicked, kEvGroupRadioBtn, b);
        qenDialog::DispatchEvent(EntEditDlg_Palette(), id, &clicked);
    }
    static int Checked(int32_t id) {
        qenCheckBtnControl* box = CheckBox(id);
        // A missing box gives -2, which cannot be mistaken for the -1 of a mixed one.
        if (!box)
            return -2;
        return box->IsIndeterminate() ? -1 : box->IsChecked() ? 1 : 0;
    }
    static bool RadioOn(int32_t id) {
        auto* b = dynamic_cast<qenRadioBtnControl*>(EntEditDlg_Palette()->FindControl(id));
        return b && b->IsChecked();
    }
    static qenSliderControl* Slider(int32_t id) {
        return dynamic_cast<qenSliderControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static double SliderAt(int32_t id) {
        // The start value lies outside the sliders' range, so a failed read cannot pass as a
        // position.
        double v = -1;
        Slider(id)->GetValue(&v);
        return v;
    }
    static void Slide(int32_t id, int32_t position) {
        qenSliderControl* slider = Slider(id);
        ASSERT_NE(slider, nullptr);
        // The slider is moved first, so it already stands at the new position when the notice
        // arrives. The event carries that position in a 16-bit and a 32-bit field, and both are
        // filled.
        slider->MoveTo(position);
        qenEventSlider moved(2305, slider);
        moved.position = static_cast<int16_t>(position);
        moved.position32 = position;
        qenDialog::DispatchEvent(EntEditDlg_Palette(), id, &moved);
    }
    static void ChooseIndex(int32_t id, int16_t index) {
        auto* drop = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        ASSERT_NE(drop, nullptr);
        // The index counts from 0, while the rib stores its side mode from 1: index 1 is mode 2.
        drop->SetCurSel(index);
        qenEventList changed(kEvSelChange, drop);
        qenDialog::DispatchEvent(EntEditDlg_Palette(), id, &changed);
    }
    // A control of an active page by its id: the stitch page's ids are those of two controls
    // of the dimension page too, so the palette's own lookup may find the other one.
    static qenControl* On(int32_t kind, int32_t id) {
        for (qenEntEditCtlPage* p : EntEditDlg_Palette()->Pages())
            if (p->GetId() == kind && p->IsActive())
                if (qenControl* c = p->FindControl(id))
                    return c;
        return nullptr;
    }
    static std::string TextOn(int32_t kind, int32_t id) {
        // Stays empty when the page or the control is missing.
        char text[256] = {};
        if (qenControl* c = On(kind, id))
            c->GetText(text, sizeof text);
        return text;
    }
    static void TypeOn(int32_t kind, int32_t id, const char* text) {
        qenControl* c = On(kind, id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        // The control gets the event directly. Dispatching by id through the palette could reach
        // the control of the same id on the dimension page.
        c->HandleEvent(EntEditDlg_Palette(), &changed);
    }
    static bool Near(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
        // The tolerance is on the distance between the points, not on each coordinate.
        return (a - b).Length() <= tol;
    }
    static std::vector<std::pair<std::string, std::string>> Boxes() {
        std::vector<std::pair<std::string, std::string>> boxes;
        // Reads the log of scripted questions, which grows until Reset; dialogs other than message
        // boxes are passed over. Each pair is the text, then the title.
        for (const plat::DialogQuestion& q : plat::ScriptedDialogs::Instance().Questions())
            if (q.kind == plat::DialogKind::MessageBox)
                boxes.emplace_back(q.text, q.title);
        return boxes;
    }

public:
    // Public so that the builders outside the class, such as FaceMove and SkinOf, can hand their
    // solids to Keep.
    template <class T>
    static T* Kept(T* e) {
        return Keep(e);
    }

private:
    // Entry i is the handler that kStubKinds[i] had before the stub.
    std::vector<SolidRegenHandler> saved_;
};

// ---- the pages' controls ------------------------------------------------------------------------

TEST_F(FeaturePagesTest, ControlsAreKeyedByKindNameOrByTitleAndIdInCreationOrder) {
    SolidClass* deform = Feature(SOLID_KIND_DEFORM);
    SolidClass* skin = Feature(SOLID_KIND_SECTION_LOFT);
    // Only the deform solid is selected, yet the cases look at bend, rib and skin pages as well:
    // Pages() lists pages that are not showing.
    Show({deform});
    struct Case {
        int32_t kind;
        int32_t id;
        int32_t position;  // 1-based, static texts counted
        const char* key;
    };
    // Keys come in two forms. A page with a kind name uses it alone, as in "SolidDEFORM c8"; the
    // others put this title before their id, as in title + "83 c4".
    const std::string title = IStringRef(3989).Text();
    const std::vector<Case> cases = {
        {qenSolDeformEditPage::kKindId, qenSolDeformEditPage::kBetaSlider, 8, "SolidDEFORM c8"},
        {qenSolDeformEditPage::kKindId, qenSolDeformEditPage::kNeighbours4, 17, "SolidDEFORM c17"},
        {qenSolFaceMoveEditPage::kKindId, qenSolFaceMoveEditPage::kDirZ, 8, "SolidFACEMOVE c8"},
        {qenSolBendEditPage::kKindId, qenSolBendEditPage::kAngle, 4, "83 c4"},
        {qenSolRibEditPage::kKindId, qenSolRibEditPage::kExtend, 9, "92 c9"},
        {qenSolSkinEditPage::kKindId, qenSolSkinEditPage::kEndAngles, 7, "100 c7"},
        {qenSolSkinEditPage::kKindId, qenSolSkinEditPage::kEndMag, 15, "100 c15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        qenEntEditCtlPage* page = nullptr;
        for (qenEntEditCtlPage* p : EntEditDlg_Palette()->Pages())
            if (p->GetId() == c.kind)
                page = p;
        ASSERT_NE(page, nullptr);
        // The position is part of the key, so a control added ahead of another, even a static
        // text, changes the key of every control after it.
        EXPECT_EQ(page->IndexOfControl(page->FindControl(c.id)), c.position);
        const std::string key = c.key;
        // rfind with position 0 matches only at the start, so it picks out the keys that take no
        // title.
        EXPECT_EQ(EntEditDlg_ControlKeyName(page, c.position),
                  key.rfind("Solid", 0) == 0 ? key : title + key);
    }
    // A skin and a deform together: neither page serves the pair.
    Show({deform, skin});
    EXPECT_FALSE(Tab(qenSolDeformEditPage::kKindId));
    EXPECT_FALSE(Tab(qenSolSkinEditPage::kKindId));
}

// ---- face move, thicken, offset face ------------------------------------------------------------

using Move = qenSolFaceMoveEditPage;

// Point 0 is the start of the move and point 1 its end; the page derives distance and direction
// from the two.
SolidClass* FaceMove(const Pt3D& p0, const Pt3D& p1) {
    SolidClass* s = FeaturePagesTest::Kept(new SolidClass());
    s->SetKind(SOLID_KIND_MOVE_FACE);
    const Pt3D pts[2] = {p0, p1};
    s->AssignPts(pts, 2);
    return s;
}

TEST_F(FeaturePagesTest, AFaceMoveShowsItsDistanceAndUnitDirectionAndATypedDirectionTurnsIt) {
    Millimetres();
    SolidClass* s = FaceMove(Pt3D(1, 1, 1), Pt3D(3, 1, 1));
    Open<Move>({s});
    // The points lie 2 inches apart, 50.8 mm. The unit direction is shown like a length, so its 1
    // reads 25.4.
    EXPECT_NEAR(Number(Move::kDistance), 50.8, 1e-9);
    EXPECT_NEAR(Number(Move::kDirX), 25.4, 1e-9);
    EXPECT_NEAR(Number(Move::kDirY), 0.0, 1e-12);
    EXPECT_NEAR(Number(Move::kDirZ), 0.0, 1e-12);

    // Nothing typed: the solid is recorded in the palette's step all the same, nothing moves.
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(Near(s->RefPts(1), Pt3D(3, 1, 1)));

    Type(Move::kDirY, "25.4");
    Apply();
    // Direction (1, 0, 0) with Y set to 25.4 mm becomes (1, 1, 0). The distance of 2 is kept, so
    // after normalising each part is 2 / sqrt(2) = sqrt(2).
    const double h = std::sqrt(2.0);
    EXPECT_TRUE(Near(s->RefPts(0), Pt3D(1, 1, 1))) << "point 0 never moves";
    EXPECT_TRUE(Near(s->RefPts(1), Pt3D(1 + h, 1 + h, 1), 1e-9));

    // An all-zero direction puts point 1 onto point 0.
    for (int32_t id : {Move::kDirX, Move::kDirY, Move::kDirZ})
        Type(id, "0");
    Apply();
    EXPECT_TRUE(Near(s->RefPts(1), Pt3D(1, 1, 1)));
}

TEST_F(FeaturePagesTest, AFaceMoveOfNoLengthTakesADistanceOnlyWithADirection) {
    // With both points in one place there is no direction to derive, so all four fields show 0.
    SolidClass* s = FaceMove(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    Open<Move>({s});
    for (int32_t id : {Move::kDistance, Move::kDirX, Move::kDirY, Move::kDirZ})
        EXPECT_EQ(Number(id), 0.0) << id;
    Type(Move::kDistance, "2");
    Apply();
    EXPECT_TRUE(Near(s->RefPts(1), Pt3D(0, 0, 0))) << "no direction to move along";
    // The Apply above moved nothing, so the distance is typed again, this time together with a
    // direction: (0, 0, -1) * 2.
    Type(Move::kDistance, "2");
    Type(Move::kDirZ, "-1");
    Apply();
    EXPECT_TRUE(Near(s->RefPts(1), Pt3D(0, 0, -2)));

    // A second face move switches the page off.
    SolidClass* other = FaceMove(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // This one has a length and a direction, so it is having two solids that removes the tab.
    Show({s, other});
    EXPECT_FALSE(Tab(Move::kKindId));
}

TEST_F(FeaturePagesTest, ThicknessAndOffsetGoToEverySolidAndEveryFaceRecordOnlyWhenTyped) {
    using T = qenSolThickenEditPage;
    using O = qenSolOffsetFacePage;
    SolidClass* a = Feature(SOLID_KIND_THICKEN);
    SolidClass* b = Feature(SOLID_KIND_THICKEN);
    a->Dim[0] = 1;
    b->Dim[0] = 2;
    Open<T>({a, b});
    // Thicknesses 1 and 2 differ, so the field is empty, and an empty field means leave each solid
    // as it is.
    EXPECT_EQ(Text(T::kThickness), "");
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps) << "an empty field writes nothing and records nothing";
    EXPECT_EQ(a->Dim[0], 1.0);
    EXPECT_EQ(b->Dim[0], 2.0);
    Type(T::kThickness, "3");
    Apply();
    EXPECT_EQ(a->Dim[0], 3.0);
    EXPECT_EQ(b->Dim[0], 3.0);

    SolidClass* off = Feature(SOLID_KIND_OFFSET_FACE);
    off->Dim[0] = 0.25;
    TaperSolidClass::SetFaceParam(off, 11, 7, 0.25);
    // The second record differs from the solid's own offset and has -1 as reference id. Apply must
    // overwrite the values of both records and leave both ids.
    TaperSolidClass::SetFaceParam(off, 12, -1, 0.5);
    // Switched only now, so the thickness above was typed in inches and 3 was stored as 3.
    Millimetres();
    Open<O>({off});
    // 0.25 * 25.4 = 6.35; the 25.4 typed next is stored as 1 inch.
    EXPECT_NEAR(Number(O::kDistance), 6.35, 1e-9);
    Type(O::kDistance, "25.4");
    Apply();
    EXPECT_DOUBLE_EQ(off->Dim[0], 1.0);
    for (int32_t face : {11, 12}) {
        int32_t ref = 0;
        double v = 0;
        ASSERT_TRUE(TaperSolidClass::GetFaceParam(off, face, &ref, &v));
        EXPECT_DOUBLE_EQ(v, 1.0) << face;
        EXPECT_EQ(ref, face == 11 ? 7 : -1) << "the reference id stays";
    }
}

// ---- deform -------------------------------------------------------------------------------------

using Def = qenSolDeformEditPage;

TEST_F(FeaturePagesTest, DeformBoundaryButtonsAndOptionsMapBothWays) {
    struct Case {
        int16_t option2, option4;
        int32_t radio;
    };
    // Option 2 set to 1 means a held boundary; option 4 gives the neighbour setting from 1 to 4;
    // both at 0 mean free. No button sets both at once.
    const Case cases[] = {{0, 0, Def::kFree},        {1, 0, Def::kHeld},
                          {0, 1, Def::kNeighbours1}, {0, 2, Def::kNeighbours2},
                          {0, 3, Def::kNeighbours3}, {0, 4, Def::kNeighbours4}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeformPage_RadioForOptions(c.option2, c.option4), c.radio);
        // The -1 is no valid option, so the checks show that both outputs were really written.
        int16_t o2 = -1, o4 = -1;
        ASSERT_TRUE(DeformPage_OptionsForRadio(c.radio, &o2, &o4));
        EXPECT_EQ(o2, c.option2);
        EXPECT_EQ(o4, c.option4);
    }
    EXPECT_EQ(DeformPage_RadioForOptions(1, 3), Def::kHeld) << "a held boundary wins";
    // A neighbour setting past 4 has no button and falls back to free.
    EXPECT_EQ(DeformPage_RadioForOptions(0, 9), Def::kFree);
    int16_t o2 = -1, o4 = -1;
    // An id that is not one of the six buttons is refused.
    EXPECT_FALSE(DeformPage_OptionsForRadio(3200, &o2, &o4));
}

TEST_F(FeaturePagesTest, DeformSlidersFollowTheFieldsAndBadValuesAreNotWritten) {
    SolidClass* s = Feature(SOLID_KIND_DEFORM);
    // The dimensions hold pressure, alpha and beta in this order, and option 3 the refinement.
    // Only the pressure may be negative.
    s->Dim[0] = -2;
    s->Dim[1] = 10;
    s->Dim[2] = 20;
    s->S3 = 40;
    Open<Def>({s});
    EXPECT_EQ(Number(Def::kPressure), -2.0);
    EXPECT_EQ(SliderAt(Def::kAlphaSlider), 10.0);
    EXPECT_EQ(SliderAt(Def::kBetaSlider), 20.0);
    EXPECT_EQ(SliderAt(Def::kRefineSlider), 40.0);
    EXPECT_TRUE(RadioOn(Def::kFree));

    Key(Def::kAlpha, "-5");
    Key(Def::kRefine, "250.7");
    // Only the slider stops at 100. The field keeps 250.7, and Apply stores it without its
    // fraction, as 250.
    EXPECT_EQ(SliderAt(Def::kRefineSlider), 100.0) << "past the end: at the end";
    Slide(Def::kBetaSlider, 45);
    EXPECT_EQ(Number(Def::kBeta), 45.0);
    // Typing and sliding alternate to show that neither side holds on to an older value; the last
    // slide, to 30, is what Apply stores.
    Key(Def::kBeta, "60");
    EXPECT_EQ(SliderAt(Def::kBetaSlider), 60.0) << "typing after a slide moves the slider";
    Slide(Def::kBetaSlider, 30);
    EXPECT_EQ(Number(Def::kBeta), 30.0);
    EXPECT_EQ(SliderAt(Def::kBetaSlider), 30.0);
    Apply();
    EXPECT_TRUE(Boxes().empty()) << "a negative alpha is ignored silently";
    // The refused alpha does not stop the Apply: beta and refinement, changed in the same go, are
    // written below.
    EXPECT_EQ(s->Dim[1], 10.0);
    EXPECT_EQ(s->Dim[2], 30.0);
    EXPECT_EQ(s->S3, 250);
    EXPECT_EQ(s->Dim[0], -2.0);

    // A refinement the option cannot hold is not written (no wrap into a small number).
    for (const char* typed : {"70000", "1e300", "-1"}) {
        // In 16 bits, 70000 would wrap to 70000 - 65536 = 4464, a believable but wrong refinement.
        SCOPED_TRACE(typed);
        Type(Def::kRefine, typed);
        Apply();
        EXPECT_EQ(s->S3, 250);
    }
}

TEST_F(FeaturePagesTest, DeformSolidsOfDifferentBoundariesKeepThemUntilAButtonIsClicked) {
    SolidClass* a = Feature(SOLID_KIND_DEFORM);
    SolidClass* b = Feature(SOLID_KIND_DEFORM);
    // One solid is held and the other uses two neighbours, so no single button describes both and
    // none is on.
    a->S2 = 1;
    b->S4 = 2;
    Open<Def>({a, b});
    for (int32_t id = Def::kFree; id <= Def::kNeighbours4; ++id)
        EXPECT_FALSE(RadioOn(id)) << id;
    // Writing another field must not carry a boundary along: with no button on, each solid keeps
    // its own.
    Type(Def::kPressure, "5");
    Apply();
    EXPECT_EQ(a->Dim[0], 5.0);
    EXPECT_EQ(a->S2, 1);
    EXPECT_EQ(b->S4, 2);
    ClickRadio(Def::kFree);
    // Free is written as 0 in both options, so it clears the held flag of the one solid and the
    // neighbour setting of the other.
    Apply();
    EXPECT_EQ(a->S2, 0);
    EXPECT_EQ(a->S4, 0);
    EXPECT_EQ(b->S2, 0);
    EXPECT_EQ(b->S4, 0);
    EXPECT_TRUE(RadioOn(Def::kFree)) << "reloaded: both are free now";
}

// ---- bend, twist, stretch, stitch ---------------------------------------------------------------

TEST_F(FeaturePagesTest, WarpAndStitchNumbersShowInTheirUnitsAndStoreTyped) {
    // The field dim counts from 0, as in Dim[]; stored and after are the solid's values, while
    // shown and typed are the page's.
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t page;
        int32_t field;
        int dim;
        double stored;
        bool mm;
        double shown;
        const char* typed;
        double after;
    };
    // Lengths are converted, so 50.8 mm is stored as 2, while angles stay in degrees in either
    // unit. The heal tolerance is not converted although the stitch tolerance beside it is. A
    // field also takes an expression: 45*2.5 gives 112.5.
    const Case cases[] = {
        {"bend radius", SOLID_KIND_BEND, 83, qenSolBendEditPage::kRadius, 0, 1.0, true, 25.4,
         "50.8", 2.0},
        {"bend angle", SOLID_KIND_BEND, 83, qenSolBendEditPage::kAngle, 1, 90.0, true, 90.0,
         "45*2.5", 112.5},
        {"stretch", SOLID_KIND_STRETCH, 99, qenSolStretchEditPage::kDistance, 1, 1.0, true, 25.4,
         "50.8", 2.0},
        {"twist end, mm", SOLID_KIND_TWIST, 98, qenSolTwistEditPage::kEndAngle, 1, 90.0, true,
         90.0, "180", 180.0},
        {"twist end, in", SOLID_KIND_TWIST, 98, qenSolTwistEditPage::kEndAngle, 1, 90.0, false,
         90.0, "45*2", 90.0},
        {"twist start", SOLID_KIND_TWIST, 98, qenSolTwistEditPage::kStartAngle, 0, 0.0, true, 0.0,
         "-30", -30.0},
        {"stitch", SOLID_KIND_STITCHED, 84, qenSolStitchEditPage::kStitchTol, 0, 0.1, true, 2.54,
         "5.08", 0.2},
        {"heal, as stored", SOLID_KIND_STITCHED, 84, qenSolStitchEditPage::kHealTol, 2, 0.1, true,
         0.1, "0.2", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the cases switch between millimetres and inches.
        gPrefsStore->UnitGroup()->SetUnitType(c.mm ? kMmDoc : int16_t(1));
        SolidClass* s = Feature(c.kind);
        // The same filler in all three dimensions lets the loop at the end notice a page that
        // writes to the wrong one.
        s->Dim[0] = s->Dim[1] = s->Dim[2] = 0.5;
        s->Dim[c.dim] = c.stored;
        Show({s});
        ASSERT_TRUE(Tab(c.page));
        // stod throws on an empty text, so a control that is missing fails the case here.
        EXPECT_NEAR(std::stod(TextOn(c.page, c.field)), c.shown, 1e-9);
        const int32_t steps = UndoSteps();
        Apply();
        // This differs from the face move page, which records its solid even when nothing was
        // typed.
        EXPECT_EQ(UndoSteps(), steps) << "unchanged fields record nothing";
        TypeOn(c.page, c.field, c.typed);
        Apply();
        EXPECT_NEAR(s->Dim[c.dim], c.after, 1e-12);
        for (int d = 0; d < 3; ++d) {
            if (d != c.dim) {
                EXPECT_EQ(s->Dim[d], 0.5) << "dimension " << d + 1 << " kept";
            }
        }
    }
}

TEST_F(FeaturePagesTest, BendsOfTwoRadiiLeaveTheRadiusEmptyAndTakeOneTypedForBoth) {
    using B = qenSolBendEditPage;
    SolidClass* a = Feature(SOLID_KIND_BEND);
    SolidClass* b = Feature(SOLID_KIND_BEND);
    a->Dim[0] = 1;
    b->Dim[0] = 2;
    a->Dim[1] = b->Dim[1] = 90;
    Open<B>({a, b});
    // The radii 1 and 2 differ and leave the field empty; the common angle of 90 is shown.
    EXPECT_EQ(Text(B::kRadius), "");
    EXPECT_EQ(Number(B::kAngle), 90.0);
    Type(B::kRadius, "3");
    Apply();
    EXPECT_EQ(a->Dim[0], 3.0);
    EXPECT_EQ(b->Dim[0], 3.0);
    // The angle field was filled but not changed, so the angles must come through as they were.
    EXPECT_EQ(a->Dim[1], 90.0);
    EXPECT_EQ(b->Dim[1], 90.0);

    // Twists that start at 10 and 20: a typed 0 is a value like any other.
    SolidClass* t = Feature(SOLID_KIND_TWIST);
    SolidClass* u = Feature(SOLID_KIND_TWIST);
    t->Dim[0] = 10;
    u->Dim[0] = 20;
    // The different starts leave the field empty. A typed 0 has to be told from that emptiness, or
    // it would be skipped as nothing entered.
    Open<qenSolTwistEditPage>({t, u});
    Type(qenSolTwistEditPage::kStartAngle, "0");
    Apply();
    EXPECT_EQ(t->Dim[0], 0.0);
    EXPECT_EQ(u->Dim[0], 0.0);
}

// A bar bent about the root at its start, rebuilt by the real bend through the palette.
TEST_F(FeaturePagesTest, ABendsNewRadiusRebuildsTheBodyAndUndoAndAFailedRebuildRestoreIt) {
    using B = qenSolBendEditPage;
    // Takes the place of the stub from SetUp, which would leave the bend without a body. It must
    // be in place before the Regenerate below.
    SolidRegen_RegisterHandler(SOLID_KIND_BEND, Regen_Bend);
    SolidClass* bar = Keep(new BlockClass(Pt3D(5, 0, 0), 10.0, 1.0, 1.0));
    ASSERT_NE(bar->Body, nullptr);
    SolidClass* bend = Feature(SOLID_KIND_BEND);
    const Pt3D root(0, 0, 0.5);
    bend->AssignPts(&root, 1);
    bend->Dim[0] = 1.0;
    bend->Dim[1] = 90.0;
    bend->XAxis = Pt3D(1, 0, 0);
    bend->YAxis = Pt3D(0, 1, 0);
    // The link is what gives the bend its input, the bar; without it the rebuild has nothing to
    // bend.
    LinkMgr::AddLink(bar, bend, LINK_SOLID_BEND, 1, 1);
    ASSERT_EQ(bend->Regenerate(), 1);
    // Both helpers look up bend->Body at each call, so they measure the body left by the latest
    // rebuild or undo.
    const auto box = [&](Pt3D* lo, Pt3D* hi) {
        ASSERT_EQ(KernelBodyBox(bend->Body, lo, hi), 1);
    };
    const auto volume = [&] {
        // A failed measurement leaves -1, which no real volume can equal.
        double v = -1;
        EXPECT_EQ(GEI_BodyMassProps(bend->Body, &v), 1);
        return v;
    };
    Pt3D lo1, hi1;
    box(&lo1, &hi1);
    const double v1 = volume();

    Open<B>({bend});
    EXPECT_EQ(Number(B::kRadius), 1.0);
    Type(B::kRadius, "2");
    const int32_t steps = UndoSteps();
    Apply();
    // The new dimension and the rebuilt body form one step, so the single undo below takes back
    // both.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(bend->Dim[0], 2.0);
    Pt3D lo2, hi2;
    box(&lo2, &hi2);
    const double v2 = volume();
    // The sum of the shifts in x and y is used, so a change of reach in either direction is
    // enough.
    EXPECT_GT(std::fabs(hi2.y - hi1.y) + std::fabs(hi2.x - hi1.x), 0.1)
        << "the bent bar reaches elsewhere";
    EXPECT_GT(std::fabs(v2 - v1), 1e-6) << "and holds another volume";
    EXPECT_EQ(Number(B::kRadius), 2.0) << "the page reloads the new radius";

    Undo_DoUndo(0);
    EXPECT_EQ(bend->Dim[0], 1.0);
    Pt3D lo3, hi3;
    box(&lo3, &hi3);
    // The body is measured again, since a dimension put back without its geometry would pass the
    // check on the radius alone.
    EXPECT_NEAR(hi3.y, hi1.y, 1e-6);
    EXPECT_NEAR(volume(), v1, 1e-6);

    // A rebuild that fails (a stand-in for one the kernel cannot make): the palette's message,
    // and the radius as it was.
    SolidRegen_RegisterHandler(SOLID_KIND_BEND, [](SolidClass*) -> int16_t { return 0; });
    // Clears the questions logged so far, so the count below is this Apply's alone. It comes
    // before ExpectMessage, because a later reset could clear the expected answer too.
    plat::ScriptedDialogs::Instance().Reset();
    ExpectMessage();
    Open<B>({bend});
    Type(B::kRadius, "3");
    Apply();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].first, std::string(IStringRef(1627).Text()));
    EXPECT_EQ(Boxes()[0].second, std::string(IStringRef(1628).Text()));
    // No undo is called here: the palette itself takes the failed Apply back, and the page then
    // shows the old radius.
    EXPECT_EQ(bend->Dim[0], 1.0);
    EXPECT_EQ(Number(B::kRadius), 1.0);
}

// ---- rib, sketch --------------------------------------------------------------------------------

using Rib = qenSolRibEditPage;

TEST_F(FeaturePagesTest, ARibsSideModeDecidesWhereTheSecondThicknessAndTheAngleGo) {
    SolidClass* r = Feature(SOLID_KIND_RIB);
    // The side mode decides what dimensions 2 and 3 mean. In mode 1 the angle is in Dim[1]; in
    // mode 2 Dim[1] is the second thickness and the angle moves to Dim[2].
    r->S1 = 1;
    r->Dim[0] = 0.1;
    r->Dim[1] = 5;    // the angle in mode 1
    r->Dim[2] = 0.7;  // not read in mode 1
    Open<Rib>({r});
    EXPECT_EQ(Number(Rib::kAngle), 5.0);
    // The field still shows what is in Dim[2], but it is disabled because mode 1 has no use for
    // it.
    EXPECT_EQ(Number(Rib::kThickness2), 0.7);
    EXPECT_EQ(Enabled(Rib::kThickness2), 0);
    // Index 1 is mode 2, the one mode of the three that enables the second thickness. The field
    // follows the choice at once, before any Apply.
    ChooseIndex(Rib::kSide, 1);
    EXPECT_EQ(Enabled(Rib::kThickness2), 1);
    ChooseIndex(Rib::kSide, 2);
    EXPECT_EQ(Enabled(Rib::kThickness2), 0);
    ChooseIndex(Rib::kSide, 1);
    Type(Rib::kAngle, "7");
    Type(Rib::kThickness2, "0.3");
    Apply();
    EXPECT_EQ(r->S1, 2);
    // The angle 7 goes where 0.7 was and the thickness 0.3 where the old angle 5 was. Writing by
    // the old mode would swap them.
    EXPECT_EQ(r->Dim[2], 7.0) << "mode 2 keeps the angle in dimension 3";
    EXPECT_EQ(r->Dim[1], 0.3) << "and the second thickness in dimension 2";
    EXPECT_EQ(r->Dim[0], 0.1);
    EXPECT_EQ(Enabled(Rib::kThickness2), 1) << "reloaded in mode 2";
}

TEST_F(FeaturePagesTest, RibDirectionsMergeByAxisAndTheExtendBoxIsWrittenOnce) {
    SolidClass* a = Feature(SOLID_KIND_RIB);
    SolidClass* b = Feature(SOLID_KIND_RIB);
    a->S1 = b->S1 = 3;
    a->XAxis = Pt3D(0, 0, 1);
    b->XAxis = Pt3D(1, 0, 0);
    Open<Rib>({a, b});
    EXPECT_EQ(Text(Rib::kDirX), "");
    // The axes (0, 0, 1) and (1, 0, 0) agree only in y, so Y shows 0 while X and Z are empty.
    EXPECT_EQ(Number(Rib::kDirY), 0.0);
    EXPECT_EQ(Text(Rib::kDirZ), "");
    Type(Rib::kDirY, "1");
    Apply();
    // Just the y part is replaced, each rib keeps its own x and z, and the result is not
    // normalised: (0, 0, 1) becomes (0, 1, 1).
    EXPECT_TRUE(Near(a->XAxis, Pt3D(0, 1, 1)));
    EXPECT_TRUE(Near(b->XAxis, Pt3D(1, 1, 0)));

    EXPECT_EQ(Checked(Rib::kExtend), 0);
    ClickBox(Rib::kExtend);
    Apply();
    EXPECT_EQ(a->S3, 1);
    EXPECT_EQ(b->S3, 1);
    const int32_t steps = UndoSteps();
    Apply();
    // After the first Apply the box shows what both ribs hold, so a second Apply finds nothing to
    // record.
    EXPECT_EQ(UndoSteps(), steps) << "nothing changed since the reload";
}

TEST_F(FeaturePagesTest, ASketchOffsetIsShownInTheDocumentUnitAndStoredInInches) {
    using S = qenSolSketchEditPage;
    Millimetres();
    SolidClass* s = Feature(SOLID_KIND_SKETCH);
    // For a sketch the offset is in the third dimension.
    s->Dim[2] = 1.0;
    Open<S>({s});
    EXPECT_NEAR(Number(S::kOffset), 25.4, 1e-9);
    Type(S::kOffset, "10");
    Apply();
    EXPECT_NEAR(s->Dim[2], 10.0 / 25.4, 1e-12);
}

// ---- skin ---------------------------------------------------------------------------------------

using Skin = qenSolSkinEditPage;

// The closed state is stored as 2, and 0 means open.
SolidClass* SkinOf(int16_t closed) {
    SolidClass* s = FeaturePagesTest::Kept(new SolidClass());
    s->SetKind(SOLID_KIND_SECTION_LOFT);
    s->S2 = closed;
    return s;
}

void Guide(SolidClass* skin) {
    // The block merely fills the far end of the link. The stubbed rebuild never uses it as a
    // curve.
    SolidClass* curve = FeaturePagesTest::Kept(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1));
    LinkMgr::AddLink(curve, skin, LINK_SOLID_GUIDECURVE, 1, 1);
    skin->S1 = 1;
}

TEST_F(FeaturePagesTest, AMixedClosedBoxChangesNothingUntilClickedAndGuidedSkinsStayAsTheyAre) {
    SolidClass* closed = SkinOf(2);
    SolidClass* open = SkinOf(0);
    SolidClass* guided = SkinOf(0);
    Guide(guided);
    Open<Skin>({closed, open, guided});
    // The closed and the open skin disagree, so the box is mixed. Applying it unclicked has to
    // leave 2 and 0 as they are.
    EXPECT_EQ(Checked(Skin::kClosed), -1);
    EXPECT_TRUE(Visible(Skin::kClosed));
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(closed->S2, 2);
    EXPECT_EQ(open->S2, 0);

    ClickBox(Skin::kClosed);
    // The first click on a mixed box clears it, which opens the closed skin; the next click, after
    // the reload, checks it and closes both.
    EXPECT_EQ(Checked(Skin::kClosed), 0);
    Apply();
    EXPECT_EQ(closed->S2, 0);
    EXPECT_EQ(open->S2, 0);

    ClickBox(Skin::kClosed);
    EXPECT_EQ(Checked(Skin::kClosed), 1);
    Apply();
    EXPECT_EQ(closed->S2, 2);
    EXPECT_EQ(open->S2, 2);
    EXPECT_EQ(guided->S2, 0) << "a guided skin keeps its closed state";

    // Every skin guided: the box is hidden and never read.
    guided->S2 = 2;
    // The guided skins differ, 2 against 0, so a page that read its hidden box would make at least
    // one of them change.
    SolidClass* other = SkinOf(0);
    Guide(other);
    Open<Skin>({guided, other});
    EXPECT_FALSE(Visible(Skin::kClosed));
    ClickBox(Skin::kSimplify);
    Apply();
    EXPECT_EQ(guided->S2, 2);
    EXPECT_EQ(other->S2, 0);
    // The simplify box did reach both skins, which shows that Apply ran and passed over only the
    // closed state.
    EXPECT_EQ(guided->Dim[3], 1.0);
    EXPECT_EQ(other->Dim[3], 1.0);
}

TEST_F(FeaturePagesTest, AClosedUnguidedSkinFixesArcLengthAndNoTwistUntilOpened) {
    SolidClass* s = SkinOf(2);
    Open<Skin>({s});
    // A closed skin without a guide does not leave these two to the user. Clearing the closed box
    // frees them at once, before Apply, so both changes can go into one Apply.
    EXPECT_EQ(Enabled(Skin::kArcLength), 0);
    EXPECT_EQ(Enabled(Skin::kNoTwist), 0);
    ClickBox(Skin::kClosed);
    EXPECT_EQ(Checked(Skin::kClosed), 0);
    EXPECT_EQ(Enabled(Skin::kArcLength), 1);
    EXPECT_EQ(Enabled(Skin::kNoTwist), 1);
    ClickBox(Skin::kNoTwist);
    Apply();
    EXPECT_EQ(s->S2, 0);
    EXPECT_EQ(s->Dim[1], 1.0);
}

TEST_F(FeaturePagesTest, SkinEndAnglesShowWithoutTheirTurnAndATypedAngleIsStoredNormalised) {
    SolidClass* s = SkinOf(0);
    // End angles are stored with a full turn added: 390 stands for 30 and 315 for -45. A stored
    // value above 180 therefore means that the angles are in use, and 0 that they are not. The
    // magnitudes are in x and y of the X axis.
    s->Dim[4] = 390;
    s->Dim[5] = 315;
    s->XAxis = Pt3D(2, 3, 0);
    Open<Skin>({s});
    EXPECT_EQ(Checked(Skin::kEndAngles), 1);
    EXPECT_EQ(Number(Skin::kStartAngle), 30.0);
    EXPECT_EQ(Number(Skin::kStartMag), 2.0);
    EXPECT_EQ(Number(Skin::kEndAngle), -45.0);
    EXPECT_EQ(Number(Skin::kEndMag), 3.0);
    for (int32_t id : {Skin::kStartAngle, Skin::kEndAngle, Skin::kStartMag, Skin::kEndMag})
        EXPECT_EQ(Enabled(id), 1) << id;
    Type(Skin::kStartAngle, "60");
    Apply();
    // 60 + 360 = 420. The end angle was not typed and keeps its 315.
    EXPECT_EQ(s->Dim[4], 420.0);
    EXPECT_EQ(s->Dim[5], 315.0);
    EXPECT_EQ(s->XAxis.x, 2.0);
    EXPECT_EQ(s->XAxis.y, 3.0);

    // An angle at or below -180 would be stored at or below 180 and drop the end angles; it is
    // brought into (-180, 180] first.
    Type(Skin::kStartAngle, "-200");
    Apply();
    // -200 + 360 = 160 is the angle shown, and 160 + 360 = 520 the value stored.
    EXPECT_EQ(s->Dim[4], 520.0);
    EXPECT_EQ(Number(Skin::kStartAngle), 160.0);
    EXPECT_EQ(Checked(Skin::kEndAngles), 1);

    ClickBox(Skin::kEndAngles);
    EXPECT_EQ(Checked(Skin::kEndAngles), 0);
    EXPECT_EQ(Enabled(Skin::kStartAngle), 0);
    Apply();
    // Clearing the box stores 0, the value for unused, in both dimensions.
    EXPECT_EQ(s->Dim[4], 0.0);
    EXPECT_EQ(s->Dim[5], 0.0);
    EXPECT_EQ(s->XAxis.x, 2.0) << "the magnitudes stay";
    EXPECT_EQ(s->XAxis.y, 3.0);

    struct Case {
        double typed, stored;
    };
    // Values in (-180, 180] get a turn added, and -180 counts as 180, giving 540. Values above
    // 180, such as 200 and 540, already read as stored and pass unchanged.
    for (const Case c : {Case{30, 390}, Case{-45, 315}, Case{180, 540}, Case{-180, 540},
                         Case{200, 200}, Case{540, 540}, Case{-200, 520}})
        EXPECT_EQ(Skin::StoredEndAngle(c.typed), c.stored) << c.typed;
}

TEST_F(FeaturePagesTest, TheNormalConditionSwitchesTheEndAnglesOff) {
    SolidClass* s = SkinOf(0);
    s->Dim[4] = 390;
    s->Dim[5] = 390;
    Open<Skin>({s});
    ClickBox(Skin::kNormal);
    EXPECT_EQ(Checked(Skin::kNormal), 1);
    // The normal condition locks the box as well as its four fields. Clearing it gives them back
    // in the state they had, since the box itself was not changed.
    EXPECT_EQ(Enabled(Skin::kEndAngles), 0);
    for (int32_t id : {Skin::kStartAngle, Skin::kEndAngle, Skin::kStartMag, Skin::kEndMag})
        EXPECT_EQ(Enabled(id), 0) << id;
    ClickBox(Skin::kNormal);
    EXPECT_EQ(Checked(Skin::kNormal), 0);
    EXPECT_EQ(Enabled(Skin::kEndAngles), 1);
    EXPECT_EQ(Enabled(Skin::kStartAngle), 1);
    ClickBox(Skin::kNormal);
    Apply();
    // The normal condition has its own dimension, so the stored angles can stay and apply again
    // when it is cleared.
    EXPECT_EQ(s->Dim[6], 1.0);
    EXPECT_EQ(s->Dim[4], 390.0) << "the end angles are kept, only not used";
}

}  // namespace
}  // namespace zdtest
