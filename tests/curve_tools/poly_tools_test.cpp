// The polygon tools' rubber bands and finishing: the rectangle methods, regular polygons and
// stars made from clicked points, each finished as one undo step.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/poly_tools.h"
#include "drafting/poly_class.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "document/undo/undo_list.h"

namespace zdtest {
namespace {

// These tests play clicks into a rubber band, take the polygon it built out of the input, and hand
// it to the finish step that puts it in the document. The tools share one remembered state,
// holding the rectangle method, the number of sides and the last polygon, which the tests set
// before a band runs and read after a finish. Typed sizes act on that last polygon, so a test of
// them must finish a rectangle first, or rely on the reset to have none.
class PolyToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        PolygonTool_Reset();
    }
    // Runs a band over the clicked points as the input does after each click.
    static PolyClass* Band(InputFeedback band, std::vector<Pt3D> pts, InputEvent& input) {
        // The band runs after each point, not once at the end, so it meets every partial count on
        // the way: a three-click method is called with one, two and then three points. It takes a
        // writable cursor, hence the copy.
        for (const Pt3D& p : pts) {
            input.AddPoint();
            input.RefPts(input.count - 1) = p;
            Pt3D copy = p;
            band(&input, &copy, 1);
        }
        auto* p = static_cast<PolyClass*>(input.userData);
        // Detaching the polygon passes it to the caller, who must either finish it or delete it.
        input.userData = nullptr;
        return p;
    }
    static Texts Bar(std::vector<const char*> fields) {
        // One flat buffer holds the whole bar, with field i starting at i * kEntryBarTextSize. The
        // zero fill ends each copied text, since at most size - 1 characters are written, and
        // leaves fields that are not given as empty strings.
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < fields.size(); ++i)
            std::strncpy(&t[i * kEntryBarTextSize], fields[i], kEntryBarTextSize - 1);
        return t;
    }
};

TEST_F(PolyToolsTest, RectangleMethodsMakeTheirKindsAndSizes) {
    struct Case {
        int16_t method;
        std::vector<Pt3D> clicks;
        uint8_t kind;
        double width, height;
        Pt3D firstOutline;
    };
    // Centred methods double the clicked distances: a corner at (2, 1) from the centre gives 4 by
    // 2, starting at (-2, -1). With three clicks the second sets the width's direction: (0, 2) is
    // half the width along Y, and (-1, 2) lies 1 to its side, so the size is again 4 by 2 and the
    // first corner is (0, -2) - (-1, 0) = (1, -2).
    const Case cases[] = {
        {0, {Pt3D(0, 0, 0), Pt3D(2, 1, 0)}, kPolyCentredRect, 4, 2, Pt3D(-2, -1, 0)},
        {1, {Pt3D(0, 0, 0), Pt3D(2, 1, 0)}, kPolyCornerRect, 2, 1, Pt3D(0, 0, 0)},
        {2, {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(-1, 2, 0)}, kPolyCentredRect3, 4, 2,
         Pt3D(1, -2, 0)},
        {3, {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(-1, 2, 0)}, kPolyCornerRect3, 2, 1,
         Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        PolygonTool_State().rectangleMethod = c.method;
        InputEvent input(static_cast<int16_t>(c.clicks.size()),
                         static_cast<int16_t>(c.clicks.size()));
        PolyClass* p = Band(PolygonTool_RectangleFeedback, c.clicks, input);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind(), c.kind);
        EXPECT_NEAR(p->Width, c.width, 1e-9);
        EXPECT_NEAR(p->Height, c.height, 1e-9);
        // Four corners and a fifth point that closes the outline.
        ASSERT_EQ(p->NumDPts, 5);
        ExpectPt(Pt3D(&p->DPts[0]), c.firstOutline.x, c.firstOutline.y, c.firstOutline.z);
        const int32_t undo = DocUndo()->CountUndo();
        ASSERT_EQ(PolygonTool_Finish(p), 1);
        EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(644));
        EXPECT_EQ(PolygonTool_State().lastPolygon, p);
    }
    // Each finished rectangle stays in the document, so the four cases add up.
    EXPECT_EQ(LiveOf(QEN_POLYGON), 4u);
    EXPECT_EQ(PolygonTool_Finish(nullptr), 0);
}

TEST_F(PolyToolsTest, ABandRefusesACursorOnItsFirstPoint) {
    InputEvent input(2, 2);
    // With a single click the cursor equals the first point, so the rectangle would have no size
    // and the band leaves no polygon behind.
    PolyClass* p = Band(PolygonTool_RectangleFeedback, {Pt3D(1, 1, 0)}, input);
    EXPECT_EQ(p, nullptr);
    auto* none = new PolyClass();
    EXPECT_EQ(PolygonTool_Finish(none), 0);  // no points: nothing added
    EXPECT_EQ(LiveOf(QEN_POLYGON), 0u);
    // A refused polygon still belongs to the caller.
    delete none;
}

TEST_F(PolyToolsTest, RegularPolygonsAndStarsTakeTheRememberedCounts) {
    PolygonTool_State().sides = 8;
    {
        InputEvent input(2, 2);
        PolyClass* p =
            Band(PolygonTool_InscribedFeedback, {Pt3D(0, 0, 0), Pt3D(2, 0, 0)}, input);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind(), kPolyRegularInscribed);
        ASSERT_EQ(p->NumDPts, 9);
        // Eight sides give nine outline points, and all of them, the closing one included, lie on
        // the clicked radius of 2.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Pt3D(&p->DPts[i]).Length(), 2.0, 1e-6);
        delete p;
    }
    {
        InputEvent input(2, 2);
        PolyClass* p =
            Band(PolygonTool_CircumscribedFeedback, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, input);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind(), kPolyRegularCircumscribed);
        ASSERT_EQ(p->NumDPts, 9);
        // Here the click gives the distance to the middle of a side. A corner is farther out by 1
        // / cos(22.5 degrees), about 1.082, half of the 45 degrees each side spans.
        EXPECT_NEAR(Pt3D(&p->DPts[0]).Length(), 1 / std::cos(M_PI / 8), 1e-6);
        delete p;
    }
    {
        InputEvent input(3, 3);
        PolyClass* p = Band(PolygonTool_StarFeedback,
                            {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 4, 0)}, input);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind(), kPolyStar);
        // Five tips, five inner corners and the closing point make 11; the 8 sides set above do
        // not affect the star. Point 1 lies on the inner radius from the third click, point 2 on
        // the outer one from the second.
        ASSERT_EQ(p->NumDPts, 11);
        EXPECT_NEAR(Pt3D(&p->DPts[1]).Length(), 4.0, 1e-5);
        EXPECT_NEAR(Pt3D(&p->DPts[2]).Length(), 10.0, 1e-5);
        ASSERT_EQ(PolygonTool_Finish(p), 1);
    }
}

TEST_F(PolyToolsTest, TypedSizesChangeTheLastRectangleAsOneStep) {
    PolygonTool_State().rectangleMethod = 1;
    InputEvent input(2, 2);
    PolyClass* p = Band(PolygonTool_RectangleFeedback, {Pt3D(0, 0, 0), Pt3D(2, 1, 0)}, input);
    ASSERT_EQ(PolygonTool_Finish(p), 1);
    const int32_t undo = DocUndo()->CountUndo();
    // The first three fields are the corner's coordinates, the fourth is the width and the fifth
    // the height.
    Texts t = Bar({"0", "0", "0", "5", "2"});
    PolygonTool_RectangleTypedValues(t.data(), nullptr, 3, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(649));
    EXPECT_NEAR(p->Width, 5, 1e-12);
    EXPECT_NEAR(p->Height, 2, 1e-12);
    ExpectPt(p->Pts[1], 5, 2, 0);
    // A field that holds no number keeps the value; a typed point moves the rectangle.
    t = Bar({"1", "1", "0", "abc", "3"});
    PolygonTool_RectangleTypedValues(t.data(), nullptr, 4, 0);
    EXPECT_NEAR(p->Width, 5, 1e-12);
    // The corner moves to (1, 1); the kept width 5 and the new height 3 put the opposite corner at
    // (6, 4).
    ExpectPt(p->Pts[1], 6, 4, 0);
    // Two typed changes need two undos. The step that added the rectangle stays, so the size
    // returns to the clicked 2 by 1 and the polygon is still live.
    Undo_DoUndo(1);
    Undo_DoUndo(1);
    EXPECT_NEAR(p->Width, 2, 1e-12);
    EXPECT_NEAR(p->Height, 1, 1e-12);
    ExpectPt(p->Pts[1], 2, 1, 0);
    EXPECT_EQ(LiveOf(QEN_POLYGON), 1u);
}

TEST_F(PolyToolsTest, TypedSizesWithoutARectangleMakeACornerRectangle) {
    Texts t = Bar({"1", "2", "0", "3", "4"});
    PolygonTool_RectangleTypedValues(t.data(), nullptr, 3, 0);
    ASSERT_EQ(LiveOf(QEN_POLYGON), 1u);
    PolyClass* p = PolygonTool_State().lastPolygon;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), kPolyCornerRect);
    ASSERT_EQ(p->NumDPts, 5);
    // The corner opposite (1, 2) is (1 + 3, 2 + 4).
    ExpectPt(Pt3D(&p->DPts[2]), 4, 6, 0);
}

}  // namespace
}  // namespace zdtest
