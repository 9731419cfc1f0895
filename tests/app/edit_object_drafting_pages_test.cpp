// The hatch, picture, symbol and text pages and the assembly, drawing view and offset
// constraint pages of the Edit Object palette: the common values they show for the selection,
// what one Apply writes to every listed entity, the refused values, and undo.
#include <cmath>
#include <string>

#include "app/edit_object_pages_fixture.h"
#include "constraints/constraint_record.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_drafting_pages.h"
#include "dialogs/edit_object/ent_edit_offset_pages.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "drafting/pict_class.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/assembly_class.h"
#include "solids/solid_class.h"
#include "toolkit/edit_controls.h"

namespace zdtest {
namespace {

// Inches in one millimetre, about 0.03937. The assembly test stores offsets in inches while the
// palette shows millimetres, so a typed 3 is expected in the entity as 3 * kMm, about 0.11811.
constexpr double kMm = 1.0 / 25.4;

// Each test builds entities with the helpers below, hands them to Show as the selection, edits the
// page's controls by id, calls Apply and then reads the entities back. The helpers pass every new
// entity through Keep, so a test body deletes none of them.
class DraftingPagesTest : public EditPagesTest {
protected:
    // The true given to SetScale matches the GetScale(true) with which the tests read the value
    // back. Rotation is in degrees.
    static HatchClass* Hatch(double scale, double rotation) {
        HatchClass* h = Keep(new HatchClass());
        h->SetScale(scale, true);
        h->SetRotation(rotation);
        return h;
    }
    // Only the model-size switch matters to the tests. The numbers given to the constructor are
    // never checked.
    static PictClass* Picture(bool modelSized) {
        PictClass* p = Keep(new PictClass(10, 20, 30, 0));
        p->SetModelScaled(modelSized);
        return p;
    }
    // The scale is written straight to the field, one number per axis, so a symbol can start with
    // unequal axes such as (1.5, 3, 1).
    static SymbolClass* Symbol(uint8_t subtype, const Pt3D& scale) {
        SymbolClass* s = Keep(new SymbolClass());
        s->SetSubType(subtype);
        s->scale = scale;
        return s;
    }
    static TextClass* Plain(const char* characters, double angle = 0.0) {
        TextClass* t = Keep(new TextClass(Pt3D(0, 0, 0), characters));
        // A zero angle is not set at all, so the text keeps the angle its constructor gave it.
        if (angle != 0.0)
            t->SetAngle(angle);
        return t;
    }
    // Subtype 4 makes the text a box. Its characters go in through SetString and are read with
    // GetString, whereas the tests read a plain text with GetText.
    static TextClass* TextBox(const char* string) {
        TextClass* t = Keep(new TextClass(Pt3D(0, 0, 0), ""));
        t->SetSubType(4);
        t->SetString(string);
        return t;
    }
    // Takes back exactly one step. A test that calls it once after Apply therefore also checks
    // that everything the Apply wrote was recorded as a single step.
    static void Undo() { Undo_DoUndo(1); }
};

// ---- hatches ------------------------------------------------------------------------------------

TEST_F(DraftingPagesTest, TwoHatchesShowTheirCommonValuesAndTakeOnlyWhatWasTyped) {
    using P = qenHatchEditPage;
    // Null means the field is not touched at all, which differs from typing an empty string. The
    // last four numbers are the values expected in each hatch after Apply.
    struct Case {
        const char* name;
        const char* scale;     // typed, or null
        const char* rotation;  // typed, or null
        double scaleA, rotationA, scaleB, rotationB;
    };
    // The hatches: scales 1 and 2, rotations 0 and 45.
    const Case cases[] = {
        {"rotation typed", nullptr, "30", 1, 30, 2, 30},
        {"nothing typed", nullptr, nullptr, 1, 0, 2, 45},
        {"scale only", "3", nullptr, 3, 0, 3, 45},
        {"scale 1 into the blank field", "1", nullptr, 1, 0, 1, 45},
    };
    for (const Case& c : cases) {
        // A new pair for every case, so that values written by one case do not become the starting
        // point of the next.
        HatchClass* a = Hatch(1, 0);
        HatchClass* b = Hatch(2, 45);
        Show({a, b});
        ASSERT_TRUE(Tab(P::kKindId)) << c.name;
        // Scales 1 and 2 and rotations 0 and 45 have no common value, so both fields start blank.
        // A field still blank at Apply must leave each hatch its own value.
        EXPECT_EQ(Text(P::kScale), "") << c.name;
        EXPECT_EQ(Text(P::kRotation), "") << c.name;
        // Typing 1 equals the first hatch's scale but not the second's. The second must still go
        // from 2 to 1, so a comparison with the first hatch alone would not be enough to skip the
        // write.
        if (c.scale)
            Type(P::kScale, c.scale);
        if (c.rotation)
            Type(P::kRotation, c.rotation);
        Apply();
        EXPECT_DOUBLE_EQ(a->GetScale(true), c.scaleA) << c.name;
        EXPECT_DOUBLE_EQ(a->GetRotation(), c.rotationA) << c.name;
        EXPECT_DOUBLE_EQ(b->GetScale(true), c.scaleB) << c.name;
        EXPECT_DOUBLE_EQ(b->GetRotation(), c.rotationB) << c.name;
    }
}

TEST_F(DraftingPagesTest, AHatchWithOtherEntitiesHasNoPageAndOneHatchShowsItsValues) {
    HatchClass* h = Hatch(0.5, 15);
    LineClass* line = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // One entity of another kind is enough to take the hatch page away, even though a hatch is
    // still in the selection.
    Show({h, line});
    EXPECT_FALSE(Tab(qenHatchEditPage::kKindId));
    Show({h});
    ASSERT_TRUE(Tab(qenHatchEditPage::kKindId));
    EXPECT_DOUBLE_EQ(Number(qenHatchEditPage::kScale), 0.5);
    EXPECT_DOUBLE_EQ(Number(qenHatchEditPage::kRotation), 15.0);
}

TEST_F(DraftingPagesTest, AHatchOfASquareIsGeneratedAgainWithTheTypedScale) {
    HatchPattern pattern;
    pattern.SetName("lines");
    HatchLayer layer;
    layer.layerHeight = 0.25;
    pattern.layers.push_back(layer);
    HatchClass* h = Keep(new HatchClass(pattern));
    h->SetSubType(HatchClass::kLinked);
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 4, 0), Pt3D(0, 4, 0)};
    // The corners are joined in order, and the remainder closes the loop: for i = 3 the line runs
    // from (0, 4) back to (0, 0).
    for (int i = 0; i < 4; ++i)
        h->AddBoundary(Keep(new LineClass(c[i], c[(i + 1) % 4])));
    // Fills the segment points for the first time. Without it there would be no count to compare
    // with after Apply.
    h->Regenerate();
    const size_t before = h->SegmentPoints().size();
    // Enough points are needed for the halving below to stand out from its tolerance of 4.
    ASSERT_GT(before, 20u);
    Show({h});
    Type(qenHatchEditPage::kScale, "2");
    Apply();
    const size_t after = h->SegmentPoints().size();
    // Two points make one segment, so the tolerance of 4 points allows for two lines more or less
    // at the borders. With 32 points before, for example, 12 to 20 would pass.
    EXPECT_NEAR(static_cast<double>(after), before / 2.0, 4.0) << "twice the spacing";
    Undo();
    EXPECT_EQ(h->SegmentPoints().size(), before) << "undo generates the first lines again";
}

TEST_F(DraftingPagesTest, AHatchScaleChangeIsUndoneAsOneStep) {
    HatchClass* h = Hatch(1, 0);
    Show({h});
    // The typed 4 replaces the starting 1, and the single Undo below has to bring that 1 back.
    Type(qenHatchEditPage::kScale, "4");
    Apply();
    ASSERT_DOUBLE_EQ(h->GetScale(true), 4.0);
    Undo();
    EXPECT_DOUBLE_EQ(h->GetScale(true), 1.0);
}

// ---- pictures -----------------------------------------------------------------------------------

TEST_F(DraftingPagesTest, PicturesSizedDifferentlyShowMixedAndOneClickClearsBoth) {
    using P = qenImageEditPage;
    PictClass* model = Picture(true);
    PictClass* screen = Picture(false);
    Show({model, screen});
    ASSERT_TRUE(Tab(P::kKindId));
    ASSERT_NE(CheckBox(P::kModelSize), nullptr);
    EXPECT_TRUE(CheckBox(P::kModelSize)->IsIndeterminate());
    // Apply with the box left mixed changes nothing.
    Apply();
    EXPECT_TRUE(model->ModelScaled());
    EXPECT_FALSE(screen->ModelScaled());
    // Shown again so that the click starts from the mixed state.
    Show({model, screen});
    Click(P::kModelSize);
    EXPECT_FALSE(CheckBox(P::kModelSize)->IsIndeterminate());
    // The first click on a mixed box clears it instead of checking it. Apply then writes false to
    // both pictures, which changes only the one that was sized with the model.
    EXPECT_FALSE(CheckBox(P::kModelSize)->IsChecked());
    Apply();
    EXPECT_FALSE(model->ModelScaled());
    EXPECT_FALSE(screen->ModelScaled());
    Undo();
    EXPECT_TRUE(model->ModelScaled()) << "undone";
}

// ---- symbols ------------------------------------------------------------------------------------

TEST_F(DraftingPagesTest, ADefinitionAndAnInstanceTakeOneScaleOnEveryAxis) {
    using P = qenSymbolEditPage;
    SymbolClass* definition = Symbol(SYMBOL_DEFINITION, Pt3D(1, 1, 1));
    SymbolClass* instance = Symbol(SYMBOL_INSTANCE, Pt3D(1.5, 3, 1));
    // The definition stays at 0 degrees, so the two angles differ and the angle field is blank as
    // well.
    instance->SetAngle(10);
    Show({definition, instance});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_EQ(Text(P::kScale), "");
    EXPECT_EQ(Text(P::kAngle), "");
    Type(P::kScale, "2");
    Apply();
    // The one typed number goes to all three axes: the instance's (1.5, 3, 1) becomes (2, 2, 2),
    // and its proportions are not kept.
    for (SymbolClass* s : {definition, instance}) {
        EXPECT_DOUBLE_EQ(s->scale.x, 2.0);
        EXPECT_DOUBLE_EQ(s->scale.y, 2.0);
        EXPECT_DOUBLE_EQ(s->scale.z, 2.0);
    }
    EXPECT_DOUBLE_EQ(instance->GetAngle(), 10.0) << "the angle was not typed";
    EXPECT_DOUBLE_EQ(definition->GetAngle(), 0.0);
}

// ---- texts --------------------------------------------------------------------------------------

TEST_F(DraftingPagesTest, OneTextBoxHidesTheAngleRowAndTakesALongString) {
    using P = qenTextEditPage;
    TextClass* box = TextBox("short");
    Show({box});
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    EXPECT_FALSE(Visible(P::kAngle));
    EXPECT_FALSE(Visible(P::kAngleLabel));
    EXPECT_FALSE(Visible(P::kScreenText));
    EXPECT_TRUE(Visible(P::kString));
    // The general control type found by id is cast to the edit control to read its length limit.
    auto* field = dynamic_cast<qenEditControl*>(EntEditDlg_Palette()->FindControl(P::kString));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetLimitText(), 32767);
    // Exactly as long as the limit allows, so a cut of even one character would show in the
    // comparison below.
    const std::string longText(32767, 'w');
    field->SetText(longText.c_str());
    Apply();
    ASSERT_NE(box->GetString(), nullptr);
    EXPECT_EQ(std::string(box->GetString()), longText) << "the whole string, not 255 of it";
}

TEST_F(DraftingPagesTest, ABoxAndAPlainTextEditOnlyThePlainTextsAngleAndSwitch) {
    using P = qenTextEditPage;
    TextClass* box = TextBox("boxed");
    TextClass* plain = Plain("plain");
    plain->SetFlagBit29(1);  // drawn as screen text
    Show({box, plain});
    ASSERT_TRUE(Tab(P::kKindId));
    Front(P::kKindId);
    // With two texts listed the string cannot be edited, so both must keep their own characters
    // after Apply.
    EXPECT_EQ(Enabled(P::kString), 0);
    EXPECT_TRUE(Visible(P::kAngle));
    // The box counts for nothing here: the plain text alone decides that the switch is shown
    // checked and not mixed.
    EXPECT_TRUE(CheckBox(P::kScreenText)->IsChecked());
    Type(P::kAngle, "30");
    Click(P::kScreenText);
    Apply();
    EXPECT_NEAR(plain->GetAngle(), 30.0, 1e-4);
    EXPECT_EQ(plain->IsOutlineHidden(), 0) << "now drawn from its outlines";
    EXPECT_EQ(std::string(box->GetString()), "boxed");
    EXPECT_EQ(std::string(plain->GetText()), "plain");
}

TEST_F(DraftingPagesTest, APlainTextChangedOnlyInCaseIsWrittenAndUndoneWithItsFlags) {
    using P = qenTextEditPage;
    TextClass* t = Plain("Hello");
    t->SetFlagBit29(1);
    Show({t});
    Front(P::kKindId);
    EXPECT_EQ(Text(P::kString), "Hello");
    EXPECT_EQ(Enabled(P::kString), 1);
    // The new string differs only in case, so a comparison that ignored case would take it for
    // unchanged and lose the edit.
    Type(P::kString, "HELLO");
    Click(P::kScreenText);
    Apply();
    EXPECT_EQ(std::string(t->GetText()), "HELLO");
    EXPECT_EQ(t->IsOutlineHidden(), 0);
    // One Apply wrote both the characters and the drawing flag, so one Undo has to restore both.
    Undo();
    EXPECT_EQ(std::string(t->GetText()), "Hello") << "the text's data comes back";
    EXPECT_EQ(t->IsOutlineHidden(), 1) << "and its header flags";
}

TEST_F(DraftingPagesTest, APlainTextKeepsAtMost255CharactersAndTwoTextsHaveNoString) {
    using P = qenTextEditPage;
    TextClass* t = Plain("x");
    Show({t});
    const std::string typed(300, 'a');
    // The field itself stops at 255 for a plain text; what gets past it is cut.
    EntEditDlg_Palette()->FindControl(P::kString)->SetText(typed.c_str());
    Apply();
    EXPECT_EQ(std::string(t->GetText()), std::string(255, 'a'));

    TextClass* u = Plain("other", 45);
    Show({t, u});
    EXPECT_EQ(Text(P::kString), "");
    EXPECT_EQ(Enabled(P::kString), 0);
    EXPECT_EQ(Text(P::kAngle), "") << "0 and 45 degrees";
    // 45 is already the second text's angle, but the first must still turn from 0 to 45. The blank
    // string field must not wipe either text.
    Type(P::kAngle, "45");
    Apply();
    EXPECT_NEAR(t->GetAngle(), 45.0, 1e-4);
    EXPECT_NEAR(u->GetAngle(), 45.0, 1e-4);
    EXPECT_EQ(std::string(u->GetText()), "other");
}

// ---- assembly connections -----------------------------------------------------------------------

TEST_F(DraftingPagesTest, AssemblyOffsetsInMillimetresAndThePointToPointModeRefused) {
    using P = qenAssemblyEditPage;
    // Set before the first Show, so that the offset field shows and reads millimetres.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    // A block mated with its bottom onto the top of a base 1 high, the offset given.
    auto mate = [](double offsetMm, double x) {
        auto block = [](const Pt3D& lo, const Pt3D& hi) {
            BodyData* body = nullptr;
            EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
            SolidClass* s = Keep(new SolidClass());
            s->SetKind(SOLID_KIND_BODY);
            GEI_SetEntity(s, body, 0);
            return s;
        };
        // Finds the face under a point: the closest-point query fills in the face id and the two
        // parameters that the connection needs as its target.
        auto face = [](SolidClass* s, const Pt3D& at) {
            AssemblyTarget t;
            t.id = -1;
            Pt3D p;
            EXPECT_EQ(GEI_EntityClosestPoint(s, at, &p, &t.t1, &t.t2, &t.id), 1);
            return t;
        };
        SolidClass* moved = block(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 1));
        SolidClass* base = block(Pt3D(x, 5, 0), Pt3D(x + 2, 7, 1));
        auto* as = new AssemblyClass();
        AssemblyClass::SetMode(as, ASSEMBLY_MATE);
        // The middle of the moved block's bottom, at z = 0. The next target is the middle of the
        // base's top, at z = 1.
        const AssemblyTarget a = face(moved, Pt3D(x + 0.5, 0.5, 0));
        const AssemblyTarget b = face(base, Pt3D(x + 1, 6, 1));
        AssemblyClass::SetTargetA(as, a.id, a.t1, a.t2);
        AssemblyClass::SetTargetB(as, b.id, b.t1, b.t2);
        AssemblyClass::SetOffset(as, offsetMm * kMm);
        // Mode, both targets and offset are all set by now, because placing uses them to move the
        // block. Getting the same connection back is the sign of success.
        EXPECT_EQ(Assembly_Place(as, moved, base), as);
        return as;
    };
    // The lowest z of the connection's bounding box. The corners start inside out at 1e9 and -1e9.
    // The values expected below lie above 1, so the box follows the moved block and not the base,
    // whose bottom is at 0.
    auto bottom = [](EntData* e) {
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetBoundingBox(e, 0, &lo, &hi);
        return lo.z;
    };
    AssemblyClass* a = mate(1, 0);
    AssemblyClass* b = mate(2, 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The base's top at 1 plus one millimetre gives about 1.03937. After 3 is typed, the same sum
    // gives about 1.11811.
    EXPECT_NEAR(bottom(a), 1 + 1 * kMm, 1e-6);
    Show({a, b});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_EQ(Text(P::kOffset), "");
    Type(P::kOffset, "3");
    Apply();
    EXPECT_NEAR(AssemblyClass::GetOffset(a), 3 * kMm, 1e-12);
    EXPECT_NEAR(AssemblyClass::GetOffset(b), 3 * kMm, 1e-12);
    EXPECT_NEAR(bottom(a), 1 + 3 * kMm, 1e-6) << "placed again by the new offset";
    EXPECT_NEAR(bottom(b), 1 + 3 * kMm, 1e-6);

    AssemblyClass* points = Keep(new AssemblyClass());
    AssemblyClass::SetMode(points, ASSEMBLY_POINT_TO_POINT);
    // The mated connection alone would have the page. Adding one in point-to-point mode takes it
    // away for both.
    Show({a, points});
    EXPECT_FALSE(Tab(P::kKindId));
    Show({a});
    // The stored inches are turned back into millimetres for display, giving the 3 that was typed.
    EXPECT_DOUBLE_EQ(Number(P::kOffset), 3.0);
}

// ---- drawing views ------------------------------------------------------------------------------

TEST_F(DraftingPagesTest, DrawingViewScalesChangeOnlyWhereTheyDifferAndRefuseZeroOrLess) {
    using P = qenAuxViewEditPage;
    auto view = [](double scale) {
        AuxViewClass* v = Keep(new AuxViewClass());
        v->SetScale(scale);
        return v;
    };
    AuxViewClass* a = view(0.5);
    AuxViewClass* b = view(0.5);
    AuxViewClass* c = view(1.0);
    // Zero is the edge of the refused range and -2 lies inside it. Each must bring exactly one
    // message and leave the views as they were.
    for (const char* refused : {"0", "-2"}) {
        Show({a, b, c});
        ASSERT_TRUE(Tab(P::kKindId));
        EXPECT_EQ(Text(P::kScale), "");
        const size_t before = Messages().size();
        // Announced before Apply, since the refusal message comes up during it.
        ExpectMessage();
        Type(P::kScale, refused);
        Apply();
        ASSERT_EQ(Messages().size(), before + 1) << refused;
        EXPECT_EQ(Messages().back(), RefusalText());
        EXPECT_DOUBLE_EQ(a->GetScale(), 0.5) << refused;
        EXPECT_DOUBLE_EQ(c->GetScale(), 1.0) << refused;
    }
    Show({a, b, c});
    // Two of the views already have 0.5, so only the third, at 1.0, has anything to change.
    Type(P::kScale, "0.5");
    Apply();
    EXPECT_DOUBLE_EQ(c->GetScale(), 0.5);
    EXPECT_DOUBLE_EQ(a->GetScale(), 0.5);
    Undo();
    EXPECT_DOUBLE_EQ(c->GetScale(), 1.0) << "the one view written is given back";
    EXPECT_DOUBLE_EQ(a->GetScale(), 0.5);
}

// ---- offset constraints -------------------------------------------------------------------------

TEST_F(DraftingPagesTest, OffsetConstraintsShareOneValueAndANewOneReachesBoth) {
    using P = qenDcmOffsetEditPage;
    // An offset record keeps its distance in values[0], which is the number the page shows and
    // writes.
    auto record = [](int16_t kind, double offset) {
        DCMClass* r = Keep(new DCMClass(kind));
        r->values[0] = offset;
        return r;
    };
    DCMClass* a = record(DCM_KIND_OFFSET, 0.25);
    DCMClass* b = record(DCM_KIND_OFFSET, 0.25);
    Show({a, b});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_DOUBLE_EQ(Number(P::kOffset), 0.25);
    UndoList* undo = DocUndo();
    ASSERT_NE(undo, nullptr);
    // Typing the value already shown must leave the records at 0.25.
    Type(P::kOffset, "0.25");
    Apply();
    EXPECT_DOUBLE_EQ(a->values[0], 0.25);
    Show({a, b});
    Type(P::kOffset, "0.75");
    Apply();
    EXPECT_DOUBLE_EQ(a->values[0], 0.75);
    EXPECT_DOUBLE_EQ(b->values[0], 0.75);
    Undo();
    EXPECT_DOUBLE_EQ(a->values[0], 0.25) << "the records' values come back";
    EXPECT_DOUBLE_EQ(b->values[0], 0.25);

    // A record on a curve of a sketch: the sketch is rebuilt with the new value.
    LineClass* member = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    SolidClass* sketch = Keep(new SolidClass());
    sketch->SetKind(SOLID_KIND_SKETCH);
    // The line is what ties record and sketch together: it is linked to the sketch here and to the
    // constraint record below. The record itself has no direct link to the sketch.
    LinkMgr::AddLink(member, sketch, LINK_SKETCH, 0, 1);
    DCMClass* onSketch = record(DCM_KIND_OFFSET, 0.25);
    LinkMgr::AddLink(member, onSketch, LINK_CONSTRAINTS, 0, 1);
    // Set to 0 on purpose, although the sketch has one member line. The 1 expected after Apply
    // shows that the rebuild counted again.
    sketch->Header.linkCount = 0;
    Show({onSketch});
    Type(P::kOffset, "0.5");
    Apply();
    EXPECT_DOUBLE_EQ(onSketch->values[0], 0.5);
    EXPECT_EQ(sketch->Header.linkCount, 1) << "the sketch was rebuilt";

    // A constraint of another kind in the selection removes the offset page, even next to a real
    // offset record.
    DCMClass* horizontal = record(DCM_KIND_HORIZONTAL, 0);
    Show({a, horizontal});
    EXPECT_FALSE(Tab(P::kKindId));
}

}  // namespace
}  // namespace zdtest
