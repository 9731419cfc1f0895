// Change Type's conversions with real entities: curves into segments, polylines, splines and
// B-splines; text into outline lines, polygons and curves; symbols and dimensions exploded;
// solids, surfaces and meshes into curves, surfaces, meshes and solids; the link question, the
// mesh parameters and their preview, and the display-point lines of the document writer. Each
// conversion is one undo step.
#include "model/model_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/spline_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "dimensions/dim_std_def.h"
#include "dimensions/dimen_class.h"
#include "drafting/poly_class.h"
#include "drafting/symbol_class.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_class.h"
#include "selection_edits/convert_type.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_curve_fit.h"

namespace {

// The characters are copied into a string of their own before the table gets its string back, so
// the result does not depend on the pointer after ReleaseString. Without a table, or for an id
// that gives null, the result is empty. Expected captions and undo names are looked up by id here
// instead of being spelled out in the tests.
std::string T(uint32_t id) {
    const char* s = gIString ? gIString->GetString(id) : nullptr;
    std::string out = s ? s : "";
    if (gIString)
        gIString->ReleaseString(id);
    return out;
}

// The scripted interface part: answers from a queue, counts the questions, records the shown
// flags the preview left while asking.
struct ScriptedUi : ConvertTypeUi {
    // The order matters: the shown flags are recorded before anything is removed, so the snapshot
    // is the preview as the conversion set it up. Returning false stands for Cancel and leaves the
    // parameters untouched.
    bool AskMeshParams(EntData* entity, FacetParams* params) override {
        asked.push_back(entity);
        std::vector<int32_t> shown;
        // The snapshot goes by the shown flag alone, not by deletion, and keeps ids instead of
        // pointers, so it can still be compared after an entity has gone.
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt()->Header.shown)
                shown.push_back(n->GetEnt()->GetId());
        shownWhileAsking.push_back(shown);
        // An empty queue means OK, so a test that scripts no answers accepts each question; a
        // scripted answer is used once and then dropped from the front.
        const bool ok = answers.empty() ? true : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        if (ok)
            params->normalTolerance = 15.0;
        // This takes the entity out of the list while the preview is still on, so putting the
        // flags back has to cope with an entity that is no longer there. The object itself is not
        // freed here; the test that sets the pointer deletes it.
        if (deleteWhileAsking)
            DocEntities()->RemoveEnt(deleteWhileAsking);
        return ok;
    }
    // Both directions go into one list, so a test can check that each switch to the preview is
    // followed by a switch back.
    void PreviewDisplay(bool on) override { previews.push_back(on); }
    std::vector<EntData*> asked;
    std::vector<std::vector<int32_t>> shownWhileAsking;
    std::vector<bool> answers;
    std::vector<bool> previews;
    EntData* deleteWhileAsking = nullptr;
};

// Runs each test against an empty scripted interface and a second layer. The layer switch, the
// message box script and the installed interface outlive a single test, which is why they are set
// or restored around each one.
class ConvertTypeTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        ConvertType_CurrentLayerSwitch() = 0;
        // The part installed before is kept, because TearDown has to put it back: the ui member
        // dies with the fixture, and the converter would be left with a dangling pointer.
        uiBefore = ConvertType_InstallUi(&ui);
        other = static_cast<int16_t>(DocLayers()->AddLayer("Other", 0));
    }
    void TearDown() override {
        ConvertType_InstallUi(uiBefore);
        ConvertType_CurrentLayerSwitch() = 0;
        GeiTest::TearDown();
    }
    // The document's list takes the entity. The layer is set before Changed, so whatever Changed
    // works out already sees the final layer; -1 keeps the layer the entity came with.
    template <class E>
    E* Add(E* e, int16_t layer = -1) {
        DocEntities()->Add(e);
        if (layer >= 0)
            e->Header.layer = layer;
        e->Changed();
        return e;
    }
    // The body is attached before Add, since Add calls Changed and the solid should have its
    // geometry by then.
    SolidClass* AddBody(BodyData* body) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, body, 0);
        return Add(solid);
    }
    SolidClass* AddBlock(Pt3D a, Pt3D b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return AddBody(body);
    }
    // The live entities of the document other than the given ones, of the type (0 any).
    static std::vector<EntData*> Live(int32_t type = 0) {
        // Deleted entities stay in the list with a flag set, which is why the tests can still ask
        // a converted source whether it is deleted. Nothing but deletion and type is filtered
        // here, so a test whose source survives has to skip it or count it in.
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && (type == 0 || e->IsType(type)))
                out.push_back(e);
        return out;
    }
    static int32_t UndoCount() { return DocUndo()->CountUndo(); }
    // An empty undo list gives an empty name instead of a null access.
    static std::string TopName() {
        return DocUndo()->TopUndoCmd() ? DocUndo()->TopUndoCmd()->name : "";
    }
    static TextClass* MakeText(const char* characters, int16_t font) {
        auto* t = new TextClass(Pt3D(0, 0, 0), characters);
        t->SetFontId(font);
        t->SetHeight(1.0, true);
        t->SetAngle(0);
        DocEntities()->Add(t);
        t->Changed();
        return t;
    }
    ScriptedUi ui;
    ConvertTypeUi* uiBefore = nullptr;
    // Index of the layer "Other". Sources are put on it so that a result on the source's layer can
    // be told from one on the current layer.
    int16_t other = 0;
};

Pt3D P(double x, double y, double z = 0) { return Pt3D(x, y, z); }
// Exact comparison without a tolerance: the conversions are expected to hand over the very
// coordinates, so a point that was recomputed and came out a rounding error away fails.
bool Same(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// ---- curves ---------------------------------------------------------------------------------

TEST_F(ConvertTypeTest, LinesBySourceDeleteAndSwitch) {
    // The expected counts follow from how the points are read. A polyline of n points has n - 1
    // segments, so five points give 4 lines; separate segments take the points in pairs, so six
    // give 3. A single two-point line is already what the conversion would produce, hence 0.
    struct Case {
        const char* what;
        std::vector<Pt3D> points;
        uint8_t subtype;
        int16_t del, toCurrentLayer;
        size_t lines;  // new two-point lines; 0 keeps the source
    };
    const std::vector<Pt3D> five = {P(0, 0), P(1, 0), P(1, 1), P(2, 1), P(2, 2)};
    const std::vector<Pt3D> six = {P(0, 0), P(1, 0), P(0, 1), P(1, 1), P(0, 2), P(1, 2)};
    const Case cases[] = {
        {"polyline of five, source layer", five, LINE_POLYLINE, 0, 0, 4},
        {"polyline of five, current layer", five, LINE_POLYLINE, 0, 1, 4},
        {"polyline of five, deleted", five, LINE_POLYLINE, 1, 0, 4},
        {"two-point line stays", {P(0, 0), P(3, 0)}, LINE_POLYLINE, 1, 0, 0},
        {"three separate segments", six, LINE_SEGMENTS, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty document and an empty undo list, otherwise the counts of
        // lines and undo steps would add up over the table.
        DocEntities()->Clear(true);
        DocUndo()->ClearAll();
        auto* source = Add(new LineClass(c.points.data(), static_cast<int32_t>(c.points.size()), c.subtype),
                           other);
        ConvertType_CurrentLayerSwitch() = c.toCurrentLayer;
        // With 1 as the last argument the result is one two-point line per segment; the circle
        // test below passes 2 and gets a single polyline.
        ConvertType_ConvertToLines({source}, c.del, 1);
        std::vector<EntData*> made;
        // The source is a line too and stays live when it is kept, so it has to be left out of the
        // count.
        for (EntData* e : Live(QEN_LINE))
            if (e != source)
                made.push_back(e);
        ASSERT_EQ(made.size(), c.lines);
        const int16_t layer = c.toCurrentLayer ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : other;
        for (EntData* e : made) {
            EXPECT_EQ(e->NumDefPts, 2);
            EXPECT_EQ(e->Header.layer, layer);
            EXPECT_EQ(e->Header.highlight, 1);
        }
        // The second pair starts at the third stored point, (0, 1). Had the points been read as a
        // running polyline, the second line would start at points[1], which is (1, 0).
        if (c.subtype == LINE_SEGMENTS)  // the separate segments are the stored pairs
            EXPECT_TRUE(Same(made[1]->RefPts(0), c.points[2]));
        // Asking for deletion is not enough: the source goes only if something took its place. The
        // two-point line is passed with delete set and still has to survive.
        EXPECT_EQ(source->IsDeleted(255) != 0, c.del && c.lines > 0);
        // A conversion that made nothing leaves no undo step.
        EXPECT_EQ(UndoCount(), c.lines > 0 ? 1 : 0);
        if (c.lines > 0)
            EXPECT_EQ(TopName(), T(2927));
        if (c.del && c.lines > 0) {
            Undo_DoUndo(0);
            EXPECT_EQ(source->IsDeleted(255), 0) << "one undo brings the source back";
            EXPECT_EQ(Live(QEN_LINE), std::vector<EntData*>{source}) << "and takes the lines";
        }
    }
}

// A polygon keeps its outline as its points: four sides, the last back to the first corner.
TEST_F(ConvertTypeTest, PolygonIntoTheSegmentsOfItsClosedOutline) {
    // Four corners alone would give only three segments if walked as an open polyline. The fourth
    // line, from (0, 2) back to (0, 0), shows that the closing side is included.
    const Pt3D square[4] = {P(0, 0), P(2, 0), P(2, 2), P(0, 2)};
    auto* polygon = Add(new PolyClass(square, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    ConvertType_ConvertToLines({polygon}, 1, 1);
    const std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Same(lines[3]->RefPts(1), square[0]));
    EXPECT_NE(polygon->IsDeleted(255), 0);
}

TEST_F(ConvertTypeTest, CirclePolylineEndsExactlyOnTheCircleOnItsOwnLayer) {
    auto* circle = Add(new CircleClass(P(1, 2), 3.0), other);
    // With only two display points the polyline would be a plain chord and the checks below would
    // say little about following the circle.
    ASSERT_GT(circle->NumDPts, 2);
    // The switch is on, yet the circle's own layer is expected below: a polyline does not follow
    // the switch, while the separate segments of the first test do.
    ConvertType_CurrentLayerSwitch() = 1;
    ConvertType_ConvertToLines({circle}, 0, 2);
    const std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    Pt3D start, end;
    // Parameters 0 and 1 meet at the same place on a full circle, but rounding can make the two
    // results differ in the last digits. Each end of the polyline is therefore compared with its
    // own evaluation.
    circle->Evaluate(1, 0.0, &start, nullptr);
    circle->Evaluate(1, 1.0, &end, nullptr);
    EXPECT_EQ(lines[0]->NumDefPts, circle->NumDPts);
    EXPECT_TRUE(Same(lines[0]->RefPts(0), start));
    EXPECT_TRUE(Same(lines[0]->RefPts(lines[0]->NumDefPts - 1), end));
    EXPECT_EQ(lines[0]->Header.layer, other) << "the polyline keeps the circle's layer";
    EXPECT_EQ(circle->IsDeleted(255), 0);
}

TEST_F(ConvertTypeTest, LinkedSourceAsksFirstAndCancelChangesNothing) {
    const Pt3D pts[] = {P(0, 0), P(1, 0), P(1, 1)};
    auto* line = Add(new LineClass(pts, 3));
    auto* bounded = Add(new LineClass(P(5, 5), P(6, 6)));
    // The first entity is the parent and the second hangs on it, so deleting the line would break
    // the link. That dependency is what brings up the question.
    LinkMgr::AddLink(line, bounded, LINK_HATCH, 0, 1);
    const size_t before = Live().size();
    // A scripted 0 answers Cancel and 1 answers OK. The same conversion is run with both, so the
    // first run must leave the line fit to be converted by the second.
    MSGBOX_ScriptAnswer(0);
    ConvertType_ConvertToLines({line}, 1, 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].kind, kMessageBoxOkCancel);
    EXPECT_EQ(MSGBOX_Questions()[0].title, T(2938));
    EXPECT_EQ(MSGBOX_Questions()[0].text, T(2940) + "\n" + T(2941) + "\n\n" + T(2942));
    EXPECT_EQ(Live().size(), before);
    EXPECT_EQ(UndoCount(), 0) << "no undo step";
    MSGBOX_ScriptAnswer(1);
    ConvertType_ConvertToLines({line}, 1, 1);
    EXPECT_NE(line->IsDeleted(255), 0);
    EXPECT_EQ(Live(QEN_LINE).size(), 3u) << "two segments and the bounded line";
    // Questions collect until they are reset, so the earlier ones are cleared before checking that
    // the next call asks none.
    MSGBOX_Reset();
    ConvertType_ConvertToLines({bounded}, 0, 1);
    EXPECT_TRUE(MSGBOX_Questions().empty()) << "keeping the sources asks nothing";
}

// A linked source to be deleted normally raises the link question. Here the link is not lost but
// passed on: the text becomes a child of the new B-spline, so there is nothing to ask.
TEST_F(ConvertTypeTest, BSplineTakesOverTheTextAlongTheCurveWithoutAsking) {
    auto* arc = Add(new CircleClass(P(0, 0), 5.0));
    auto* text = MakeText("AB", kFontPlotterId);
    LinkMgr::AddLink(arc, text, LINK_TEXT_CURVE, 0, 1);
    ConvertType_ConvertToBSplines({arc}, 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    const std::vector<EntData*> splines = Live(QEN_BSPLINE);
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_NE(arc->IsDeleted(255), 0);
    EntData* along = nullptr;
    // The link is looked up from the new curve's side as its first child of that kind. Finding the
    // same text object shows that it was relinked, not copied.
    ASSERT_TRUE(LinkMgr::GetChild(splines[0]->Links, LINK_TEXT_CURVE, 1, &along));
    EXPECT_EQ(along, text) << "the text runs along the B-spline";
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(TopName(), T(2930));
}

TEST_F(ConvertTypeTest, BSplineKeepsEveryDefinitionPoint) {
    // A B-spline through 2500 points: its kernel B-spline has far more than 2000 knots.
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < 2500; ++i)
        points.push_back(P(i * 0.01, std::sin(i * 0.05), 0));
    // The points are assigned before Add, because Add calls Changed and the curve needs its points
    // by then.
    auto* source = new BSplClass();
    source->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    Add(source);
    std::vector<Pt3D> defPoints, offsets;
    // The expected size is taken from the source's own edge data instead of being fixed at 2500,
    // and the following check makes sure the case is really a large one.
    ASSERT_TRUE(BSpl_DataFromEdge(source, &defPoints, &offsets));
    ASSERT_GT(defPoints.size(), 2000u);
    ConvertType_ConvertToBSplines({source}, 1);
    const std::vector<EntData*> splines = Live(QEN_BSPLINE);
    ASSERT_EQ(splines.size(), 1u);
    // With n data points, the first n definition points are the points on the curve and the other
    // n are their handles. If n were 2500, the spline would hold 5000 entries and the last curve
    // point would sit at index 2499, which is the index checked next.
    EXPECT_EQ(splines[0]->NumDefPts, static_cast<int32_t>(2 * defPoints.size()))
        << "all points and all handles";
    EXPECT_TRUE(Same(splines[0]->RefPts(static_cast<int32_t>(defPoints.size()) - 1), defPoints.back()));
}

TEST_F(ConvertTypeTest, SplineKeepingTheSourceIsUndoneAlone) {
    auto* circle = Add(new CircleClass(P(0, 0), 2.0));
    ConvertType_ConvertToSplines({circle}, 0, 1);
    // No type is given, so the kept circle counts as well; two live entities mean exactly one new
    // one.
    const std::vector<EntData*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(circle->IsDeleted(255), 0);
    EXPECT_EQ(TopName(), T(2928));
    Undo_DoUndo(0);
    EXPECT_EQ(Live(), std::vector<EntData*>{circle});
}

TEST_F(ConvertTypeTest, KernelCurvesOfCurvesAndOfShortLines) {
    auto* circle = Add(new CircleClass(P(0, 0), 2.0));
    auto* line = Add(new LineClass(P(0, 0), P(4, 0)));
    // With 2 as the last argument the results are kernel curves. A two-point line qualifies as
    // well as a circle, unlike the five-point polyline of the next test.
    ConvertType_ConvertToSplines({circle, line}, 1, 2);
    EXPECT_EQ(Live(QEN_ACURVE).size(), 2u) << "the circle's and the line's kernel curves";
    EXPECT_NE(circle->IsDeleted(255), 0);
    EXPECT_NE(line->IsDeleted(255), 0);
}

// A polyline has no spline data of one edge to fit: it is kept, also with delete.
TEST_F(ConvertTypeTest, PolylineWithoutSplineDataStaysForSplines) {
    const Pt3D pts[5] = {P(0, 0), P(1, 0), P(1, 1), P(2, 1), P(2, 2)};
    auto* line = Add(new LineClass(pts, 5));
    CurveClass* made = nullptr;
    // The fit is called directly first, to establish that this polyline yields no data and no
    // curve. The conversion that follows then has nothing to put in its place, so the source must
    // stay although delete is set.
    EXPECT_EQ(FitSurfaceSplineData(line, &made), 0);
    EXPECT_EQ(made, nullptr);
    ConvertType_ConvertToSplines({line}, 1, 2);
    EXPECT_EQ(Live(), std::vector<EntData*>{line});
    EXPECT_EQ(line->IsDeleted(255), 0);
}

// ---- text -------------------------------------------------------------------------------------

// A stroke font of two glyphs: "A" (one stroke of three points) and "B" (one upright stroke
// of two points).
const char* const kStrokeFont =
    "65 0.8\n1\n3 1\n0 0 0.4 1 0.8 0\n"
    "66 0.6\n1\n2 1\n0 0 0 1\n";

TEST_F(ConvertTypeTest, StrokeFontTextGivesOneLinePerStrokeSegment) {
    // The font is loaded before the text is made, so the glyphs exist when MakeText calls Changed.
    PlotterFonts_LoadText(kStrokeFont, std::strlen(kStrokeFont));
    TextClass* text = MakeText("AB", kFontPlotterId);
    ConvertType_ConvertToLines({text}, 1, 1);
    const std::vector<EntData*> lines = Live(QEN_LINE);
    EXPECT_EQ(lines.size(), 3u) << "two segments of A, one of B";
    for (EntData* e : lines) {
        EXPECT_EQ(e->NumDefPts, 2);
        EXPECT_EQ(e->Header.highlight, 1);
    }
    EXPECT_NE(text->IsDeleted(255), 0);
    // With 255 the subtype itself is returned, not a yes or no. The text is deleted by now, but
    // the object is kept for undo and can still be read.
    EXPECT_EQ(text->IsSubType(255), 2) << "a stroke-font text is always a transformed one";
    Undo_DoUndo(0);
    EXPECT_EQ(Live(), std::vector<EntData*>{text});
}

// ---- symbols, dimensions --------------------------------------------------------------------

TEST_F(ConvertTypeTest, ScaledSymbolExplodesIntoScaledTextOnTheCurrentLayer) {
    SymbolClass* definition = nullptr;
    ASSERT_TRUE(SymbolClass_CreateDefinition(&definition, P(0, 0), "Mark"));
    auto* member = new TextClass(P(0, 0), "X");
    member->SetHeight(0.25, true);
    DocEntities()->Add(member);
    member->Changed();
    // This link is what makes the text part of the definition; before it, the text is just another
    // entity of the document.
    LinkMgr::AddLink(member, definition, LINK_SYMBOL, 0, 3);
    const Pt3D at = P(10, 0);
    const double scale = 2.0, rotation = 0.0;
    SymbolClass* instance = SymbolClass_NewInstance(definition, 1, &at, 0, &scale, &rotation);
    ASSERT_NE(instance, nullptr);
    // The instance is put on the other layer and the layer switch is off, yet the exploded text is
    // expected on the current layer. Exploding symbols therefore does not follow the rule for line
    // segments.
    instance->Header.layer = other;
    DocEntities()->Add(instance);
    instance->Changed();
    ConvertType_ExplodeSymbols({instance, definition}, 1);
    std::vector<TextClass*> texts;
    // The definition's own text is still live, so only the copy made by the explode may be
    // counted.
    for (EntData* e : Live(QEN_TEXT))
        if (e != member)
            texts.push_back(static_cast<TextClass*>(e));
    ASSERT_EQ(texts.size(), 1u);
    // The member's height of 0.25 times the instance scale of 2 gives 0.5, so the scale must have
    // reached the text height and not just its position.
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(nullptr, true), 0.5);
    EXPECT_EQ(texts[0]->Header.layer, DocLayers()->GetCurrentLayer());
    EXPECT_NE(instance->IsDeleted(255), 0);
    EXPECT_EQ(definition->IsDeleted(255), 0) << "a definition is no instance and stays";
    EXPECT_EQ(TopName(), T(2935));
}

// A dimension's texts explode into their outline lines (the text's own explode into a list):
// a horizontal dimension in the stroke font gives one line per stroke of its value, and no
// text. Without an outline conversion a text explodes into nothing.
TEST_F(ConvertTypeTest, DimensionTextsExplodeIntoTheirOutlineLines) {
    // Glyphs of one stroke each for the digits 0 to 9 and the point.
    std::string font;
    // The loop variable is an int, so to_string writes the character code, such as 48 for the
    // digit 0, and not the character. Each glyph has one stroke of two points and so gives exactly
    // one line, which lets the test count lines by counting characters.
    for (int c : {'.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        font += std::to_string(c) + " 0.6\n1\n2 1\n0 0 0.3 1\n";
    PlotterFonts_LoadText(font.c_str(), font.size());
    {
        TextClass lone(P(0, 0), "12");
        qenList none;
        // Installing returns the converter that was there before. It is put back at the end of the
        // block, so the dimension below runs with the usual one.
        const TextClass::OutlineConverter before = TextClass::InstallOutlineConverter(nullptr);
        EXPECT_EQ(lone.ExplodeToList(&none), 0);
        EXPECT_EQ(none.GetCount(), 0);
        TextClass::InstallOutlineConverter(ConvertType_TextToOutlines);
        lone.SetFontId(kFontPlotterId);
        EXPECT_EQ(lone.ExplodeToList(&none), 1);
        EXPECT_EQ(none.GetCount(), 2) << "one stroke each";
        // The list does not free what the text put into it, so the lines are deleted by hand.
        for (int32_t i = 0; i < none.GetCount(); ++i)
            delete static_cast<EntData*>(none.GetItem(i));
        TextClass::InstallOutlineConverter(before);
    }
    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    auto* d = new HVPDim(&record);
    d->Header.subtype = kDimHorizontal;
    d->SetFontNumber(kFontPlotterId);
    d->SetPlane(P(1, 0), P(0, 1));
    const Pt3D pts[3] = {P(-2, 1), P(2, 1), P(0, 2)};
    // The points and extensions are complete before Add, since Add calls Changed on the dimension.
    d->AssignPts(pts, 3);
    HVPDim::UpdateExtensions(*d);
    Add(d);
    // What the explode gives besides the texts, and the strokes the texts' characters make.
    size_t plain = 0, strokes = 0;
    {
        // A trial explode into a local vector gives the expected numbers. Its parts belong to the
        // unique pointers and do not enter the document, so they cannot disturb the count after
        // the real conversion.
        std::vector<std::unique_ptr<EntData>> parts;
        d->Explode(&parts);
        for (const auto& part : parts) {
            if (auto* text = dynamic_cast<TextClass*>(part.get())) {
                // Only characters that have a glyph in the font above add a stroke. A text reading
                // "4.00" would count four; any other sign in it would count nothing.
                for (const char* c = text->GetText(); *c; ++c)
                    strokes += std::strchr(".0123456789", *c) ? 1 : 0;
            } else if (part->IsType(QEN_LINE)) {
                ++plain;
            }
        }
    }
    ASSERT_GT(strokes, 0u) << "the dimension shows its value";
    ConvertType_ExplodeDimensions({d}, 1);
    EXPECT_TRUE(Live(QEN_TEXT).empty()) << "no text copy";
    // The dimension's own lines stay as they are and each text is replaced by its strokes, so the
    // two counts simply add up.
    EXPECT_EQ(Live(QEN_LINE).size(), plain + strokes);
    EXPECT_NE(d->IsDeleted(255), 0);
    Undo_DoUndo(0);
    EXPECT_TRUE(Live(QEN_LINE).empty());
    EXPECT_EQ(d->IsDeleted(255), 0);
}

TEST_F(ConvertTypeTest, CentreMarkExplodesIntoItsLines) {
    auto* circle = Add(new CircleClass(P(0, 0), 2.0));
    auto* mark = new CenterMark();
    // The mark goes into the list without Changed, because it has no circle to take its shape from
    // until the link is made; Changed is called after that and must succeed.
    DocEntities()->Add(mark);
    constexpr uint8_t kLinkDimension = 11;
    LinkMgr::AddLink(circle, mark, kLinkDimension, 0, 1);
    ASSERT_EQ(mark->Changed(), 1);
    MSGBOX_ScriptAnswer(1);  // the mark hangs on the circle: the link question first
    ConvertType_ExplodeDimensions({mark}, 1);
    EXPECT_EQ(MSGBOX_Questions().size(), 1u);
    const std::vector<EntData*> lines = Live(QEN_LINE);
    EXPECT_EQ(lines.size(), 6u) << "the cross and the four extension lines";
    for (EntData* e : lines) {
        // Consumed is the flag carried by entities that another one has taken up. The new lines
        // have to stand on their own, so it must be clear.
        EXPECT_EQ(e->Header.consumed, 0);
        EXPECT_EQ(e->Header.highlight, 1);
    }
    EXPECT_NE(mark->IsDeleted(255), 0);
    EXPECT_EQ(circle->IsDeleted(255), 0);
    // The undo step has the same name as a conversion into lines, not the name used for exploding
    // symbols.
    EXPECT_EQ(TopName(), T(2927));
    Undo_DoUndo(0);
    EXPECT_TRUE(Live(QEN_LINE).empty());
    EXPECT_EQ(mark->IsDeleted(255), 0);
}

// ---- the document writer's lines --------------------------------------------------------------

TEST_F(ConvertTypeTest, DisplayPointsToLinesLeavesDocumentAndUndoAlone) {
    auto* circle = Add(new CircleClass(P(0, 0), 1.0), other);
    std::vector<Pt3D> ten;
    for (int32_t i = 0; i < 10; ++i)
        ten.push_back(P(i, i * i));
    circle->AssignDPts(ten.data(), 1, 10);
    const size_t before = Live().size();
    EntListClass list;
    EXPECT_EQ(ConvertType_DisplayPointsToLines(circle, &list), 1);
    // The lines come back in the caller's list and are not part of the document, so the test owns
    // them and frees them through these pointers.
    std::vector<std::unique_ptr<EntData>> lines;
    for (EntListElement* n = list.GetFirst(); n; n = n->GetNext())
        lines.emplace_back(n->GetEnt());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(Same(lines[3]->RefPts(0), ten[3]));
    EXPECT_TRUE(Same(lines[3]->RefPts(1), ten[4]));
    EXPECT_EQ(lines[3]->Header.layer, other);
    EXPECT_EQ(Live().size(), before);
    EXPECT_EQ(UndoCount(), 0);
}

// ---- bodies and meshes ------------------------------------------------------------------------

TEST_F(ConvertTypeTest, SolidsToMeshesAskOnceAndReuseOnOk) {
    for (const bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reuse" : "ask again");
        DocEntities()->Clear(true);
        DocUndo()->ClearAll();
        // The part is reset by assignment, not replaced, so the address installed in SetUp stays
        // valid while its records and answers are emptied.
        ui = ScriptedUi();
        MSGBOX_Reset();
        SolidClass* a = AddBlock(P(0, 0, 0), P(1, 1, 1));
        SolidClass* b = AddBlock(P(3, 0, 0), P(4, 1, 1));
        // OK means that the parameters given for the first solid also serve the rest; Cancel means
        // that the second solid is asked for its own. The question itself comes up once in either
        // case.
        MSGBOX_ScriptAnswer(reuse ? 1 : 0);
        ConvertType_ConvertToMeshes({a, b}, 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, T(2937));
        EXPECT_EQ(MSGBOX_Questions()[0].title, T(2938));
        const std::vector<EntData*> asked = reuse ? std::vector<EntData*>{a} : std::vector<EntData*>{a, b};
        EXPECT_EQ(ui.asked, asked);
        EXPECT_EQ(Live(QEN_MESH).size(), 2u);
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(a->FacetsStale, 0) << "the kept solid shows its display facets";
    }
}

TEST_F(ConvertTypeTest, MeshPreviewShowsOnlyTheEntityAndPutsEveryFlagBack) {
    SolidClass* a = AddBlock(P(0, 0, 0), P(1, 1, 1));
    SolidClass* b = AddBlock(P(3, 0, 0), P(4, 1, 1));
    auto* hidden = Add(new LineClass(P(0, 0), P(1, 1)));
    hidden->Header.shown = 0;
    auto* gone = Add(new LineClass(P(0, 0), P(2, 1)));
    // The line is in the document when the preview hides everything else and gone when the flags
    // are put back. A restore that relied on the same list of entities would fail here.
    ui.deleteWhileAsking = gone;
    ui.answers = {false};
    ConvertType_ConvertToMeshes({b}, 1);
    ASSERT_EQ(ui.shownWhileAsking.size(), 1u);
    EXPECT_EQ(ui.shownWhileAsking[0], std::vector<int32_t>{b->GetId()});
    // The preview is switched off again after Cancel too, not only after a finished conversion.
    EXPECT_EQ(ui.previews, (std::vector<bool>{true, false}));
    EXPECT_EQ(a->Header.shown, 1);
    EXPECT_EQ(b->Header.shown, 1);
    EXPECT_EQ(hidden->Header.shown, 0);
    EXPECT_TRUE(Live(QEN_MESH).empty()) << "Cancel converts nothing";
    EXPECT_EQ(b->IsDeleted(255), 0) << "and deletes nothing";
    // The line was taken out of the document's list during the question, so the document no longer
    // frees it.
    delete gone;
}

TEST_F(ConvertTypeTest, MeshFacesToSurfacesAndToOneFaceMeshes) {
    struct Case {
        const char* what;
        double lift;  // of every fourth corner
        size_t surfaces;
    };
    // Lifting one corner by 0.1 takes the quadrilateral out of its plane, and it then needs two
    // surfaces: 100 faces give 200. Flat ones give one each.
    for (const Case& c : {Case{"non-planar quadrilaterals", 0.1, 200}, Case{"planar", 0.0, 100}}) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        auto* mesh = new MeshClass();
        for (int32_t i = 0; i < 100; ++i) {
            // The division is between integers, so y is the row number: face 37 lies at x = 7, y =
            // 3 in a grid of ten by ten.
            const double x = i % 10, y = i / 10;
            const Pt3D quad[4] = {P(x, y), P(x + 1, y), P(x + 1, y + 1), P(x, y + 1, c.lift)};
            ASSERT_TRUE(mesh->AddFace(4, quad, 100));
        }
        Add(mesh);
        ConvertType_ConvertToSurfaces({mesh}, 0);
        const std::vector<EntData*> surfaces = Live(QEN_ASURFACE);
        EXPECT_EQ(surfaces.size(), c.surfaces);
        for (EntData* s : surfaces)
            EXPECT_EQ(s->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    }
    DocEntities()->Clear(true);
    auto* mesh = new MeshClass();
    const Pt3D tri[3] = {P(0, 0), P(1, 0), P(0, 1)};
    const Pt3D quad[4] = {P(2, 0), P(3, 0), P(3, 1), P(2, 1)};
    mesh->AddFace(3, tri, 4);
    mesh->AddFace(4, quad, 4);
    Add(mesh);
    ConvertType_ConvertToMeshes({mesh}, 1);
    std::vector<MeshClass*> parts;
    for (EntData* e : Live(QEN_MESH))
        parts.push_back(static_cast<MeshClass*>(e));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->FaceCount, 1);
    // The counts of 3 and 4 show that the parts come in the order of the faces and that each one
    // holds only its own corners, not the vertices of the whole mesh.
    EXPECT_EQ(parts[0]->VertexCount, 3);
    EXPECT_EQ(parts[1]->VertexCount, 4);
    EXPECT_TRUE(ui.asked.empty()) << "meshes need no mesh parameters";
    EXPECT_EQ(ConvertType_MeshFacesToEntities(parts[0]), 0) << "a one-face mesh is not split";
    // Splitting a one-face mesh would only give the same mesh again, so nothing is made, and with
    // nothing made the source is kept despite the delete flag.
    ConvertType_ConvertToMeshes({parts[0]}, 1);
    EXPECT_EQ(parts[0]->IsDeleted(255), 0) << "nor deleted";
    EXPECT_EQ(ConvertType_MeshFacesToEntities(nullptr), 0);
}

TEST_F(ConvertTypeTest, BodiesToCurvesAndSurfaces) {
    SolidClass* block = AddBlock(P(0, 0, 0), P(1, 2, 3));
    // Without iso-curves in either direction only the real edges are left, which makes the count
    // exact.
    block->IsoU = block->IsoV = 0;
    ConvertType_ConvertToCurves({block}, 0);
    // The block itself is kept and live, so it is taken off the count.
    const size_t edges = Live().size() - 1;
    EXPECT_EQ(edges, 12u) << "the block's edges";
    EXPECT_EQ(block->IsDeleted(255), 0);
    block->IsoU = block->IsoV = 1;
    ConvertType_ConvertToCurves({block}, 1);
    // The 12 curves of the first call are still there, and the second call makes the 12 edges
    // again. Those alone would be 24, so a count above that needs iso-curves as well.
    EXPECT_GT(Live().size(), 2 * edges) << "edges and iso-curves";
    EXPECT_NE(block->IsDeleted(255), 0);

    DocEntities()->Clear(true);
    BodyData* ball = nullptr;
    ASSERT_TRUE(KernelMakeSphere(P(0, 0, 0), 1.0, &ball).ok());
    SolidClass* sphere = AddBody(ball);
    // With the iso-curves off and no box-like edges to draw, the sphere would leave little or
    // nothing; what is expected is at least one curve besides the sphere itself.
    sphere->IsoU = sphere->IsoV = 0;
    ConvertType_ConvertToCurves({sphere}, 0);
    EXPECT_GE(Live().size(), 2u) << "the sphere's silhouette for the view";

    DocEntities()->Clear(true);
    block = AddBlock(P(0, 0, 0), P(1, 2, 3));
    ConvertType_ConvertToSurfaces({block}, 1);
    EXPECT_EQ(Live(QEN_ASURFACE).size(), 6u) << "one surface per face";
    EXPECT_NE(block->IsDeleted(255), 0);
    EXPECT_EQ(TopName(), T(2931));
}

TEST_F(ConvertTypeTest, SolidOfTwoLumpsBecomesTwoSolidsOneLumpStays) {
    SolidClass* a = AddBlock(P(0, 0, 0), P(1, 1, 1));
    SolidClass* b = AddBlock(P(5, 0, 0), P(6, 1, 1));
    auto* both = new SolidClass();
    both->SetKind(SOLID_KIND_BODY);
    // The blocks lie four units apart along x, so the combined body consists of two separate
    // lumps.
    ASSERT_TRUE(GEI_CombineBodies(a, b, both));
    Add(both);
    // The two source blocks are flagged as deleted so that they do not appear among the live
    // solids; the undo list is then emptied so that the single step counted below is the
    // conversion's.
    a->SetDeleted(1);
    b->SetDeleted(1);
    DocUndo()->ClearAll();
    ConvertType_ConvertToSolids({both}, 1);
    std::vector<EntData*> made;
    for (EntData* e : Live(QEN_SOLID))
        made.push_back(e);
    ASSERT_EQ(made.size(), 2u);
    for (EntData* e : made)
        EXPECT_EQ(e->IsSubType(255), SOLID_KIND_BODY);
    EXPECT_NE(both->IsDeleted(255), 0);
    EXPECT_EQ(UndoCount(), 1);
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_SOLID), std::vector<EntData*>{both});

    MSGBOX_Reset();
    // A body of one lump has nothing to be split into. The user gets a notice with only an OK
    // button, and the solid stays although delete is set.
    SolidClass* single = AddBlock(P(0, 5, 0), P(1, 6, 1));
    ConvertType_ConvertToSolids({single}, 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].kind, kMessageBoxOk);
    EXPECT_EQ(MSGBOX_Questions()[0].text, T(2943));
    EXPECT_EQ(MSGBOX_Questions()[0].title, T(2938));
    EXPECT_EQ(single->IsDeleted(255), 0);
}

TEST_F(ConvertTypeTest, MeshBecomesASolid) {
    auto* mesh = new MeshClass();
    // A closed tetrahedron, outward.
    const Pt3D a = P(0, 0, 0), b = P(1, 0, 0), c = P(0, 1, 0), d = P(0, 0, 1);
    // The corner order decides which side is outside. The bottom face a, c, b has the normal (0,
    // 1, 0) x (1, 0, 0) = (0, 0, -1), pointing away from d. Each edge is used by two faces in
    // opposite directions, as a to c in the first and c to a in the third, so the skin is closed
    // and consistently turned.
    const Pt3D faces[4][3] = {{a, c, b}, {a, b, d}, {a, d, c}, {b, c, d}};
    for (const auto& f : faces)
        mesh->AddFace(3, f, 4);
    Add(mesh);
    ConvertType_ConvertToSolids({mesh}, 1);
    EXPECT_EQ(Live(QEN_SOLID).size(), 1u);
    EXPECT_NE(mesh->IsDeleted(255), 0);
    EXPECT_EQ(TopName(), T(2933));
}

}  // namespace
