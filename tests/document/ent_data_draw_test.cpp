// Tests of the base drawing of entities: visibility, bounds and screen rectangle, pick tests,
// colours and pen widths by drawing mode, invalidation, marks, display segments and clip
// planes.
#include "document/ent_data_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/entity_test_support.h"
#include "prefs/color_prefs_group.h"
#include "prefs/select_prefs_group.h"
#include "common/recording_draw.h"
#include "document/document.h"
#include "document/selection/select_set.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// Counts the display rebuilds asked of it.
class TessellatedEntity : public PlainEntity {
public:
    using PlainEntity::PlainEntity;
    // Tessellate is overridden to count and to build nothing, so a nonzero count shows that a
    // drawing path asked for display points. The entity still has none afterwards.
    int tessellations = 0;
    int16_t Tessellate(int16_t, int32_t, int32_t) override {
        ++tessellations;
        return 0;
    }
};

// Clears what was drawn and keeps the target's state (printing, OpenGL, display mode).
void ClearEvents() { TestDraw().events.clear(); }

// Returns copies in the order they were recorded, so a result stays usable after ClearEvents
// empties the recorder. The tests rely on this when they clear between draws but keep earlier
// lists.
std::vector<DrawEvent> EventsOf(DrawEventKind kind) {
    std::vector<DrawEvent> out;
    for (const DrawEvent& e : TestDraw_Events())
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

// Gives each test a document, the colour preferences and an active view that belongs to the
// fixture. The expected rectangles below show that the view maps one model unit to one pixel
// without turning y over, so model coordinates can be read directly as pixels.
class EntDrawTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // Borrowed from the preferences store. A test that calls PREFS_DestroyStore must not use
        // prefs_ afterwards.
        prefs_ = gPrefsStore->ColorGroup();
        viewBefore_ = Doc_InstallActiveView(&view_);
    }
    void TearDown() override {
        // The view is a member of the fixture, so the earlier one has to go back before the
        // fixture is destroyed. Otherwise the global active view would point at a dead object
        // during later tests.
        Doc_InstallActiveView(viewBefore_);
        EntityTest::TearDown();
    }
    qenColorPrefsGroup* prefs_ = nullptr;
    zdtest::PixelView view_;
    ActiveView* viewBefore_ = nullptr;
};

TEST_F(EntDrawTest, DisplayableNeedsShownLiveFreeAndAVisibleLayer) {
    // Header.layer is a signed 16-bit number while the layer tree takes an unsigned one, hence the
    // casts in both directions.
    const auto hidden = static_cast<int16_t>(DocLayers()->AddLayer("Off", 0));
    DocLayers()->SetVisible(static_cast<uint16_t>(hidden), false);
    struct Case {
        const char* what;
        uint8_t shown, deleted, consumed;
        bool hiddenLayer;
        int16_t expected;
    };
    // The first row meets all the conditions, and each later row breaks exactly one, so a failure
    // names the condition at fault. The deleted row uses 2 to show that the flag counts for values
    // other than 1.
    const Case cases[] = {{"plain", 1, 0, 0, false, 1},  {"hidden", 0, 0, 0, false, 0},
                          {"deleted", 1, 2, 0, false, 0}, {"consumed", 1, 0, 1, false, 0},
                          {"layer off", 1, 0, 0, true, 0}};
    for (const Case& c : cases) {
        PlainEntity e;
        e.Header.shown = c.shown;
        e.Header.deleted = c.deleted;
        e.Header.consumed = c.consumed;
        if (c.hiddenLayer)
            e.Header.layer = hidden;
        EXPECT_EQ(e.IsDisplayable(), c.expected) << c.what;
    }
}

TEST_F(EntDrawTest, ExtentsFromDefiningOrDisplayPoints) {
    PlainEntity e;
    const Pt3D pts[2] = {{-1, 0, 0}, {4, 2, 1}};
    e.AssignPts(pts, 2);
    // The box starts inside out, with min at the large positive limit and max at the negative one,
    // so the first point taken in replaces both corners. GetExtents only widens what it is given,
    // so callers have to prepare the box this way.
    Pt3D min(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX), max(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    e.GetExtents(2, &min, &max);
    EXPECT_EQ(min.x, -1.0);
    EXPECT_EQ(max.y, 2.0);

    // With display points only they count, unless the points are shown.
    const Pt3D display[2] = {{10, 10, 0}, {11, 12, 0}};
    // The arguments are the points, the display point mode and the count. Here that is mode 1 with
    // two points, lying well away from the defining points so that the two sources can't be
    // confused.
    e.AssignDPts(display, 1, 2);
    min.Set(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    max.Set(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    e.GetExtents(2, &min, &max);
    EXPECT_EQ(min.x, 10.0);
    EXPECT_EQ(max.y, 12.0);
    // Display flag 1 shows the defining points, so they count again. The box still holds x from 10
    // to 11 and y from 10 to 12. Taking in the defining points moves min.x to -1, while max.y
    // stays 12 because their largest y is only 2.
    e.Header.displayFlags = 1;
    e.GetExtents(2, &min, &max);  // not reset: widened
    EXPECT_EQ(min.x, -1.0);
    EXPECT_EQ(max.y, 12.0);
}

TEST_F(EntDrawTest, UpdateExtentsBuildsTheCacheAndScreenRectangle) {
    PlainEntity e;
    const Pt3D pts[2] = {{30, 40, 0}, {10, 90, 5}};
    e.AssignPts(pts, 2);
    EXPECT_TRUE(EnsureExtentsCache(&e));
    ASSERT_NE(e.Extents, nullptr);
    // This reference is kept across the UpdateExtents calls below, so it relies on the update
    // refilling the existing cache object and not replacing it.
    const ExtentsCache& c = *e.Extents;
    EXPECT_EQ(c.modelMin.x, 10.0);
    EXPECT_EQ(c.modelMax.z, 5.0);
    // The points are given with x falling and y rising, so the expected values also show that the
    // corners are sorted. The left edge is 10 from the second point and the top is 40 from the
    // first.
    EXPECT_EQ(c.viewMax.y, 90.0);
    EXPECT_EQ(c.screenLeft, 10);
    EXPECT_EQ(c.screenRight, 30);
    EXPECT_EQ(c.screenTop, 40);
    EXPECT_EQ(c.screenBottom, 90);
    // Building the cache also marks the document's own extents as out of date.
    EXPECT_EQ(gDocument->extentsDirty, 1);

    // A change of points reaches the cache only through the flags that ask for it.
    e.Pts[0].x = 100;
    // With flags 0 the moved point is ignored and the old maximum of 30 stays. Flag 2 takes the
    // model box again, and the view box and screen rectangle follow from it.
    e.UpdateExtents(0);
    EXPECT_EQ(c.modelMax.x, 30.0);
    e.UpdateExtents(2);
    EXPECT_EQ(c.modelMax.x, 100.0);
    EXPECT_EQ(c.viewMax.x, 100.0);
    EXPECT_EQ(c.screenRight, 100);

    // The last argument is the full size of the pick square, and 7 / 2 is 3 in whole pixels. The
    // rectangle spans x 10 to 100 and y 40 to 90, so x 103 still touches it and 104 doesn't. In
    // the same way y 37 touches it and 36 doesn't.
    EXPECT_EQ(e.InScreenBox(103, 50, 7), 1);  // half size 3
    EXPECT_EQ(e.InScreenBox(104, 50, 7), 0);
    EXPECT_EQ(e.InScreenBox(20, 37, 7), 1);
    EXPECT_EQ(e.InScreenBox(20, 36, 7), 0);
}

// An entity whose extents query rebuilds it, replacing its extents cache (as a solid without
// a body regenerates it while its extents are taken).
class RebuildingEntity : public PlainEntity {
public:
    using PlainEntity::PlainEntity;
    // The old cache is deleted in the middle of the query, so a caller that took the Extents
    // pointer before this call would write into freed memory. It has to read the pointer again
    // once the query returns.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override {
        delete Extents;
        Extents = new ExtentsCache();
        ++rebuilds;
        PlainEntity::GetExtents(mode, min, max);
    }
    int rebuilds = 0;
};

TEST_F(EntDrawTest, ExtentsSurviveAnEntityRebuiltWhileTheyAreTaken) {
    // Both starting states matter. Without a cache the query itself creates the first one, and
    // with a cache it deletes the one the update began with.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        RebuildingEntity e;
        const Pt3D pts[2] = {{30, 40, 0}, {10, 90, 5}};
        e.AssignPts(pts, 2);
        if (cached)
            e.Extents = new ExtentsCache();
        e.UpdateExtents(17);
        // One update may run the query only once, since each run here stands for a whole rebuild.
        EXPECT_EQ(e.rebuilds, 1);
        // The values land in the cache the entity holds after its rebuild.
        ASSERT_NE(e.Extents, nullptr);
        EXPECT_EQ(e.Extents->modelMin.x, 10.0);
        EXPECT_EQ(e.Extents->modelMax.y, 90.0);
        EXPECT_EQ(e.Extents->viewMax.y, 90.0);
        EXPECT_EQ(e.Extents->screenRight, 30);
        EXPECT_EQ(e.Extents->screenBottom, 90);
    }
}

// An entity without points leaves the box inside out. The view box keeps the same limits, so the
// test for an empty box works on either of them.
TEST_F(EntDrawTest, AnEmptyModelBoxGivesAnEmptyViewBox) {
    PlainEntity e;
    e.UpdateExtents(17);
    ASSERT_NE(e.Extents, nullptr);
    EXPECT_EQ(e.Extents->modelMin.x, ENT_EMPTY_BOX);
    EXPECT_EQ(e.Extents->viewMin.x, ENT_EMPTY_BOX);
    EXPECT_EQ(e.Extents->viewMax.x, -ENT_EMPTY_BOX);
    // The rectangle of the empty box, clamped to the drawing limits.
    EXPECT_EQ(e.Extents->screenLeft, -16000);
    EXPECT_EQ(e.Extents->screenRight, 16000);
}

TEST_F(EntDrawTest, DisplaySegmentsByTypeAndQuality) {
    struct Case {
        int32_t type;
        uint8_t quality;
        int16_t segments;
    };
    // The segment count doesn't rise steadily with the quality number: for splines 4 is the finest
    // with 300, while 3 and 5 share 105. Quality 6 lies outside the table and gives 0, as does a
    // text. A line needs 2 at either end of the range.
    const Case cases[] = {{QEN_SPLINE, 4, 300}, {QEN_SPLINE, 5, 105}, {QEN_SPLINE, 3, 105},
                          {QEN_SPLINE, 2, 50},  {QEN_SPLINE, 1, 2},   {QEN_SPLINE, 0, 10},
                          {QEN_SPLINE, 6, 0},   {QEN_CIRCLE, 2, 45},  {QEN_LINE, 4, 2},
                          {QEN_LINE, 0, 2},     {QEN_MESH, 1, 1},     {QEN_SOLID, 1, 4},
                          {QEN_SURFACE, 4, 75}, {QEN_ASURFACE, 1, 2}, {QEN_ELLIPSE, 1, 15},
                          {QEN_POLYGON, 5, 55}, {QEN_CONIC, 2, 30},   {QEN_TEXT, 4, 0}};
    for (const Case& c : cases) {
        PlainEntity e(c.type, 0);
        e.Header.displayQuality = c.quality;
        EXPECT_EQ(e.GetDisplaySegments(), c.segments) << c.type << " q" << int(c.quality);
    }
}

TEST_F(EntDrawTest, ColourByDrawingMode) {
    const auto layered = static_cast<int16_t>(DocLayers()->AddLayer("Red", 0));
    DocLayers()->SetItemColor(static_cast<uint16_t>(layered), RGB8(200, 0, 0));
    PlainEntity e;
    e.Header.lineStyle.SetColor(RGB8(1, 2, 3));
    prefs_->SetBackground(RGB8(250, 250, 250));
    PREFS_GetSelectGroup()->SetSelectColor(RGB8(0, 0, 255));
    struct Case {
        int16_t mode;
        bool onLayerColour;
        bool byColour;
        RGB8 expected;
    };
    // Modes 1 and -10 draw normally, with a layer colour winning over the entity's own. Modes 0
    // and 4 erase in the background colour. Mode 10 uses the selection colour only while
    // highlighting by colour is on, and otherwise falls back to the layer colour. Mode 7 keeps the
    // entity's own colour even on a coloured layer.
    const Case cases[] = {
        {1, false, true, RGB8(1, 2, 3)},     {1, true, true, RGB8(200, 0, 0)},
        {-10, true, true, RGB8(200, 0, 0)},  {0, true, true, RGB8(250, 250, 250)},
        {4, false, true, RGB8(250, 250, 250)}, {10, true, true, RGB8(0, 0, 255)},
        {10, true, false, RGB8(200, 0, 0)},  {7, true, true, RGB8(1, 2, 3)},
    };
    for (const Case& c : cases) {
        // Layer 3 is given no colour in this test, so entities on it show their own.
        e.Header.layer = c.onLayerColour ? layered : 3;
        prefs_->SetHighlightByColor(c.byColour);
        SetEntityColor(&e, c.mode, nullptr);
        EXPECT_TRUE(TestDraw().Color().Equals(c.expected)) << "mode " << c.mode;
    }
    // A colour given replaces the entity's own.
    e.Header.layer = 3;
    const RGB8 given(5, 5, 5);
    SetEntityColor(&e, 1, &given);
    EXPECT_TRUE(TestDraw().Color().Equals(given));
}

TEST_F(EntDrawTest, PaperOutputDrawsWhiteAsStandardColourZero) {
    PlainEntity e;
    e.Header.lineStyle.SetColor(RGB8(255, 255, 255));
    // White would vanish on paper, so it goes out as a standard colour and not as an RGB value.
    // The check that there are no Color events matters because a second call would undo the
    // substitution.
    TestDraw().printing = true;
    ClearEvents();
    SetEntityColor(&e, 1, nullptr);
    const auto std = EventsOf(DrawEventKind::StdColor);
    ASSERT_EQ(std.size(), 1u);
    EXPECT_EQ(std[0].value, 0);
    EXPECT_TRUE(EventsOf(DrawEventKind::Color).empty());
}

TEST_F(EntDrawTest, NothingIsSelectedWithoutLayerTreeOrPreferences) {
    PlainEntity e;
    delete DocLayers();
    // The pointer is cleared by hand because deleting the tree through DocLayers() leaves it
    // dangling, and the drawing code tells a missing tree by null.
    gDocument->layers = nullptr;
    ClearEvents();
    SetEntityColor(&e, 1, nullptr);
    SetEntityColor(nullptr, 1, nullptr);
    // The store goes last and only the pen width is tried without it. No call in this test may
    // record an event, whichever of its sources is absent.
    PREFS_DestroyStore();
    SetEntityPenWidth(&e, 1);
    EXPECT_TRUE(TestDraw_Events().empty());
}

TEST_F(EntDrawTest, PenWidthByWeightAndMode) {
    PlainEntity e;
    PREFS_GetSelectGroup()->SetSelectSize(2);
    struct Case {
        float weight;
        int16_t mode;
        uint8_t displayMode;
        int16_t width;
        int16_t kind;
    };
    // Positive weights are cut to whole pixels with a minimum of 1, so 2.9 gives 2 and 0.4 gives
    // 1. With a select size of 2, mode 10 turns a weight of 2 into 4. Erasing in display mode 3
    // widens the same weight to 8, but in display mode 12 it stays 2. The last column is the pen
    // kind: erasing modes 0 and 4 give 0, while 2 and -2 pass through unchanged.
    const Case cases[] = {
        {2.9f, 1, 1, 2, 1},    {0.4f, 1, 1, 1, 1},   {2.0f, 10, 1, 4, 1},  {2.0f, 0, 1, 2, 0},
        {2.0f, 0, 3, 8, 0},    {2.0f, 4, 12, 2, 0},  {1.0f, 2, 1, 1, 2},   {1.0f, -2, 1, 1, -2},
        {-0.25f, 1, 1, 24, 1},  // a quarter inch at 96 pixels to the inch
    };
    for (const Case& c : cases) {
        e.Header.lineStyle.weight = c.weight;
        TestDraw().displayMode = c.displayMode;
        // Each row expects exactly one pen, so the events of the row before must be gone. The
        // display mode set just above survives the clearing.
        ClearEvents();
        SetEntityPenWidth(&e, c.mode);
        const auto pens = EventsOf(DrawEventKind::Pen);
        ASSERT_EQ(pens.size(), 1u);
        EXPECT_EQ(pens[0].value, c.width) << c.weight << " mode " << c.mode;
        EXPECT_EQ(pens[0].mode, c.kind) << c.weight << " mode " << c.mode;
    }
    // Non-positive weights are one pixel on paper and while the view moves.
    e.Header.lineStyle.weight = -0.25f;
    TestDraw().displayMode = 1;
    TestDraw().inMotion = true;
    SetEntityPenWidth(&e, 1);
    // The same weight of -0.25 gave 24 pixels in the table above, so the value 1 comes from the
    // motion state alone.
    EXPECT_EQ(TestDraw().PenWidth(), 1);
    // OpenGL drawing sets the OpenGL line width instead of a pen.
    TestDraw().glDrawing = true;
    e.Header.lineStyle.weight = 3.0f;
    ClearEvents();
    SetEntityPenWidth(&e, 1);
    EXPECT_TRUE(EventsOf(DrawEventKind::Pen).empty());
    EXPECT_EQ(TestDraw().LineWidth(), 3);
    // The fallback of 7 is returned only when there is no entity. An entity answers with its own
    // weight, as stored and not rounded to pixels.
    EXPECT_EQ(GetPenWeightValue(&e, 7.0f), 3.0f);
    EXPECT_EQ(GetPenWeightValue(nullptr, 7.0f), 7.0f);
}

TEST_F(EntDrawTest, EffectivePenFollowsTheLayerColour) {
    PlainEntity e;
    e.Header.lineStyle.SetColor(RGB8(1, 1, 1));
    RGB8 out;
    // The entity is still on its default layer, which has no colour here, so its own pen answers.
    e.GetEffectivePen(&out);
    EXPECT_TRUE(out.Equals(RGB8(1, 1, 1)));
    const auto group = static_cast<uint16_t>(DocLayers()->AddItem(LAYER_KIND_GROUP, "Group", 0));
    const auto layer = static_cast<int16_t>(DocLayers()->AddLayer("Inner", group));
    DocLayers()->SetItemColor(group, RGB8(0, 90, 0));
    // The inner layer has no colour itself, so the search has to go up to the group to find one.
    e.Header.layer = layer;
    e.GetEffectivePen(&out);
    EXPECT_TRUE(out.Equals(RGB8(0, 90, 0)));  // inherited from the group above
}

// A measured entity is drawn and answers in the override's colour, over its pen and its
// layer's, while nothing of its pen changes; the override ends with it or when cleared.
TEST_F(EntDrawTest, TheDisplayColourOverrideWritesNothingIntoThePen) {
    const auto layered = static_cast<int16_t>(DocLayers()->AddLayer("Red", 0));
    DocLayers()->SetItemColor(static_cast<uint16_t>(layered), RGB8(200, 0, 0));
    PlainEntity e, other;
    e.Header.layer = layered;
    other.Header.layer = layered;
    e.Header.lineStyle.SetColor(RGB8(1, 2, 3));
    e.Header.lineStyle.styleIndex = 4;
    // A copy taken before the override is set, to compare with the pen after all the drawing is
    // done.
    const dsLineFont pen = e.Header.lineStyle;
    const RGB8 green(0, 255, 0);
    SetDisplayColourOverride(&e, &green);
    RGB8 out;
    e.GetEffectivePen(&out);
    EXPECT_TRUE(out.Equals(green));
    // The other entity shares the layer, so an override applied by layer and not by entity would
    // show up here.
    other.GetEffectivePen(&out);
    EXPECT_TRUE(out.Equals(RGB8(200, 0, 0))) << "only the one entity";
    SetEntityColor(&e, 1, nullptr);
    EXPECT_TRUE(TestDraw().Color().Equals(green));
    // Erasing must win over the override, or a measured entity would be repainted in green where
    // it should disappear.
    SetEntityColor(&e, 0, nullptr);
    EXPECT_TRUE(TestDraw().Color().Equals(*prefs_->GetBackground())) << "erasing stays erasing";
    EXPECT_EQ(e.Header.lineStyle.styleIndex, 4);
    EXPECT_TRUE(e.Header.lineStyle.GetColor().Equals(pen.GetColor()));
    // Two nulls clear the override. The answer is then the layer's red and not the pen's own
    // colour, because the entity still lies on the coloured layer.
    SetDisplayColourOverride(nullptr, nullptr);
    e.GetEffectivePen(&out);
    EXPECT_TRUE(out.Equals(RGB8(200, 0, 0)));
    {
        PlainEntity gone;
        // Setting the override on another entity takes it away from the first, as only one entity
        // holds it at a time.
        SetDisplayColourOverride(&gone, &green);
    }
    EXPECT_FALSE(DisplayColourOverride(&e, nullptr));
    // This entity may well be placed at the address the destroyed one had. An override that
    // outlived its entity and was compared by address would then colour an unrelated one.
    PlainEntity next;
    EXPECT_FALSE(DisplayColourOverride(&next, nullptr)) << "a destroyed entity leaves none";
}

TEST_F(EntDrawTest, HighlightedDrawingByColourOrWithMarks) {
    PlainEntity e;
    const Pt3D pts[2] = {{0, 0, 0}, {1, 1, 0}};
    e.AssignPts(pts, 2);
    e.Header.lineStyle.SetColor(RGB8(9, 9, 9));
    // The draws below all ask for mode 1. The highlighted state of the entity makes them use the
    // selection colour or add marks.
    e.SetHighlighted(1);

    prefs_->SetHighlightByColor(true);
    ClearEvents();
    e.DrawGeometry(1);
    EXPECT_TRUE(TestDraw().Color().Equals(PREFS_GetSelectGroup()->GetSelectColor()));
    // The marks follow the marks switch, not the colour: shown at 0, none at 1.
    EXPECT_EQ(EventsOf(DrawEventKind::SelectionMarks).size(), 1u);
    Select_SetMarksSwitch(1);
    ClearEvents();
    e.DrawGeometry(1);
    EXPECT_TRUE(EventsOf(DrawEventKind::SelectionMarks).empty());
    // The switch is global and not part of the entity, so it is put back before the next step,
    // which expects marks again.
    Select_SetMarksSwitch(0);

    prefs_->SetHighlightByColor(false);
    ClearEvents();
    e.DrawGeometry(1);
    EXPECT_TRUE(TestDraw().Color().Equals(RGB8(9, 9, 9)));
    const auto marks = EventsOf(DrawEventKind::SelectionMarks);
    ASSERT_EQ(marks.size(), 1u);
    // The marks are drawn in mode 10 although the geometry was asked for in mode 1, which keeps
    // them in selection style while the lines keep the entity's own colour.
    EXPECT_EQ(marks[0].mode, 10);
    EXPECT_EQ(marks[0].entity, &e);
    // The polyline of the two defining points, with the entity's pen.
    const auto lines = EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.size(), 2u);
    EXPECT_TRUE(lines[0].hasPen);
    EXPECT_TRUE(lines[0].pen.GetColor().Equals(RGB8(9, 9, 9)));
}

TEST_F(EntDrawTest, PointsAreDrawnFromTheirDefiningPointWithoutRebuild) {
    TessellatedEntity point(QEN_POINT, 0);
    const Pt3D p(3, 4, 5);
    point.AssignPts(&p, 1);
    ClearEvents();
    point.Draw(1);
    // A point has no display points here either, but its single defining point is enough to draw,
    // so no rebuild is asked for.
    EXPECT_EQ(point.tessellations, 0);
    const auto lines = EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 1u);
    EXPECT_EQ(lines[0].points[0].z, 5.0);
    EXPECT_EQ(point.Header.drawn, 1);

    // Other types without display points are asked to build them.
    TessellatedEntity circle(QEN_CIRCLE, 0);
    // The rebuild is asked for once and yields nothing. Drawing must accept that and not ask
    // again.
    circle.DrawGeometry(1);
    EXPECT_EQ(circle.tessellations, 1);
}

TEST_F(EntDrawTest, DisplayPointsAsPolylineOrSegments) {
    const Pt3D pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        int16_t dptsMode;
        size_t lines;
        size_t pointsEach;
    };
    // Mode 1 joins all four points into one polyline. Modes 2 and 6 take them in pairs, 0 with 1
    // and 2 with 3, which gives two lines of two points. Mode 3 draws nothing.
    for (const Case& c : {Case{1, 1, 4}, Case{2, 2, 2}, Case{6, 2, 2}, Case{3, 0, 0}}) {
        PlainEntity e(QEN_SPLINE, 0);
        e.AssignDPts(pts, c.dptsMode, 4);
        ClearEvents();
        e.DrawGeometry(1);
        const auto lines = EventsOf(DrawEventKind::Polyline);
        ASSERT_EQ(lines.size(), c.lines) << c.dptsMode;
        for (const DrawEvent& l : lines)
            EXPECT_EQ(l.points.size(), c.pointsEach);
    }
    // A display polyline of 4000 points or more is drawn segment by segment.
    std::vector<Pt3D> many(4001);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = Pt3D(double(i), 0, 0);
    PlainEntity big(QEN_SPLINE, 0);
    big.AssignDPts(many.data(), 1, 4001);
    ClearEvents();
    big.DrawGeometry(1);
    // 4001 points make 4000 segments, each sharing an end with the next, so nothing is lost by the
    // split. Defining points, tested next, are cut off instead.
    EXPECT_EQ(EventsOf(DrawEventKind::Polyline).size(), 4000u);
    // Defining points beyond the first 4000 are not drawn.
    PlainEntity longLine(QEN_LINE, 1);
    longLine.AssignPts(many.data(), 4001);
    ClearEvents();
    longLine.DrawGeometry(1);
    ASSERT_EQ(EventsOf(DrawEventKind::Polyline).size(), 1u);
    EXPECT_EQ(EventsOf(DrawEventKind::Polyline)[0].points.size(), 4000u);
    // A line of subtype 2 draws its points in pairs.
    PlainEntity line(QEN_LINE, 1);
    // Four points in pairs give two separate lines, where another subtype would join them into one
    // polyline.
    line.AssignPts(pts, 4);
    line.SetSubType(2);
    ClearEvents();
    line.DrawGeometry(1);
    EXPECT_EQ(EventsOf(DrawEventKind::Polyline).size(), 2u);
}

TEST_F(EntDrawTest, DrawInvalidatesInRepaintedDisplayModes) {
    PlainEntity solid(QEN_SOLID, 16), line(QEN_LINE, 1);
    const Pt3D pts[2] = {{10, 10, 0}, {20, 30, 0}};
    solid.AssignPts(pts, 2);
    line.AssignPts(pts, 2);
    // Display mode 3 stays set for all the draws below, since ClearEvents leaves it alone. The
    // numbers passed to Draw are drawing modes, a separate scale, so Draw(5) and Draw(20) still
    // run in display mode 3.
    TestDraw().displayMode = 3;
    ClearEvents();
    solid.Draw(1);
    auto inv = EventsOf(DrawEventKind::Invalidate);
    ASSERT_EQ(inv.size(), 1u);
    EXPECT_EQ(inv[0].rect[2], -1);  // the whole window
    EXPECT_TRUE(EventsOf(DrawEventKind::Polyline).empty());
    // Other types are drawn, except in mode 5; mode 20 draws solids directly as well.
    ClearEvents();
    line.Draw(1);
    EXPECT_EQ(EventsOf(DrawEventKind::Polyline).size(), 1u);
    ClearEvents();
    line.Draw(5);
    EXPECT_TRUE(EventsOf(DrawEventKind::Polyline).empty());
    EXPECT_EQ(EventsOf(DrawEventKind::Invalidate).size(), 1u);
    ClearEvents();
    solid.Draw(20);
    EXPECT_EQ(EventsOf(DrawEventKind::Polyline).size(), 1u);
}

TEST_F(EntDrawTest, InvalidatedAreaGrowsWithWeightArrowsAndMarks) {
    PlainEntity e;
    const Pt3D pts[2] = {{100, 100, 0}, {200, 150, 0}};
    e.AssignPts(pts, 2);
    // Only header fields change in the loop and the points stay put, so one build of the cache
    // serves every row.
    EnsureExtentsCache(&e);
    struct Case {
        float weight;
        bool arrow;
        uint8_t displayFlags;
        int32_t grow;
    };
    const Case cases[] = {
        {0.5f, false, 0, 5},       // weight from 0 to 1 widens nothing; margin 5
        {3.7f, false, 0, 3 + 5},   // whole pixels of the weight
        {-0.25f, false, 0, 24 + 5},  // a width in model units, as pixels of the view
        {1.0f, true, 0, 48 + 5},   // twice the arrow length (0.25 inch)
        {1.0f, false, 1, 10},      // shown points: margin 10
    };
    for (const Case& c : cases) {
        e.Header.lineStyle.weight = c.weight;
        e.Header.lineStyle.SetArrowEndFlag(c.arrow);
        e.Header.displayFlags = c.displayFlags;
        ClearEvents();
        InvalidateEntityRect(&e);
        const auto inv = EventsOf(DrawEventKind::Invalidate);
        ASSERT_EQ(inv.size(), 1u);
        // The rectangle is stored as left, top, right, bottom and grows equally on all sides. With
        // weight 3.7 the growth is 3 + 5 = 8, so 100..200 by 100..150 becomes 92..208 by 92..158.
        EXPECT_EQ(inv[0].rect[0], 100 - c.grow) << c.weight;
        EXPECT_EQ(inv[0].rect[1], 100 - c.grow) << c.weight;
        EXPECT_EQ(inv[0].rect[2], 200 + c.grow) << c.weight;
        EXPECT_EQ(inv[0].rect[3], 150 + c.grow) << c.weight;
    }
    // Texts add a fifth of the height; negative corners become 0; flags 2 and 4 take the view.
    PlainEntity text(QEN_TEXT, 0);
    const Pt3D corner[2] = {{2, 0, 0}, {50, 50, 0}};
    text.AssignPts(corner, 2);
    EnsureExtentsCache(&text);
    ClearEvents();
    InvalidateEntityRect(&text);
    auto inv = EventsOf(DrawEventKind::Invalidate);
    ASSERT_EQ(inv.size(), 1u);
    EXPECT_EQ(inv[0].rect[0], 0);
    // The text is 50 high, so a fifth is 10, and with the margin of 5 the bottom lies at 65. On
    // the left, 2 minus the margin is already below zero, so it is held at 0.
    EXPECT_EQ(inv[0].rect[3], 50 + 5 + 10);
    text.Header.displayFlags = 2;
    ClearEvents();
    InvalidateEntityRect(&text);
    EXPECT_EQ(EventsOf(DrawEventKind::Invalidate)[0].rect[2], -1);
}

TEST_F(EntDrawTest, PointAndReferenceMarks) {
    PlainEntity e;
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    e.AssignPts(pts, 3);
    ClearEvents();
    // Mode 2 marks every defining point, and the second argument is passed through as the value of
    // each mark.
    e.DrawPointMarks(2, 6);
    auto marks = EventsOf(DrawEventKind::PointSymbol);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[2].value, 6);
    ClearEvents();
    e.Header.linkCount = 2;
    // Mode 3 draws a single mark. With linkCount 2 it lands on the point at x 2, and its recorded
    // value is 2 and not the 6 passed in.
    e.DrawPointMarks(3, 6);
    marks = EventsOf(DrawEventKind::PointSymbol);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].value, 2);
    EXPECT_EQ(marks[0].points[0].x, 2.0);

    // Reference marks: only when the first reference has role 1; indices past the points
    // are skipped.
    const int32_t idx[2] = {1, 9};
    // The references start with role 2, so nothing is drawn even though index 1 is a valid point.
    // With role 1 that point gets a mark, while index 9 is past the three points and is left out.
    e.SetRefs(2, idx, 2);
    ClearEvents();
    EntData::DrawReferenceMarks(&e, 1);
    EXPECT_TRUE(TestDraw_Events().empty());
    e.SetRefs(2, idx, 1);
    EntData::DrawReferenceMarks(&e, 1);
    marks = EventsOf(DrawEventKind::PointSymbol);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].value, 10);
    ClearEvents();
    // Passing 0 takes the marks away by asking for a repaint of their area. Point 1 lies at pixel
    // (1, 0), so the square runs from -3 to 5 and from -4 to 4. Unlike the entity's rectangle, its
    // corners aren't raised to 0.
    EntData::DrawReferenceMarks(&e, 0);
    const auto inv = EventsOf(DrawEventKind::Invalidate);
    ASSERT_EQ(inv.size(), 1u);
    // A square of 4 pixels each way around the pixel of point 1.
    EXPECT_EQ(inv[0].rect[0], -3);
    EXPECT_EQ(inv[0].rect[1], -4);
    EXPECT_EQ(inv[0].rect[2], 5);
    EXPECT_EQ(inv[0].rect[3], 4);
}

TEST_F(EntDrawTest, PickTestsByVerticesAndSegments) {
    PlainEntity e;
    const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 0}};
    e.AssignPts(pts, 2);
    SelFilter filter;
    SelHit hit;
    // The boxes are given as min x, min y, max x, max y. The first encloses the vertex at x 10,
    // and the second covers only the inside of the segment, so a hit there can't come from a
    // vertex.
    const double aroundEnd[4] = {9, -1, 11, 1};
    const double middle[4] = {4, -1, 6, 1};
    // Without display points the vertices are tried first.
    EXPECT_EQ(e.HitTest(&filter, aroundEnd, &hit), 1);
    EXPECT_EQ(hit.kind, 1);
    ASSERT_EQ(hit.IndexCount(), 1);
    EXPECT_EQ(hit.indices[0], 1);
    // The segments come from the display points.
    e.AssignDPts(pts, 1, 2);
    SelHit onSegment;
    EXPECT_EQ(e.HitTest(&filter, middle, &onSegment), 1);
    EXPECT_EQ(onSegment.kind, 2);
    // A segment hit has no vertex to name, so its index is -1 and the place is given as a point.
    // Callers must check the kind before using the index.
    EXPECT_EQ(onSegment.indices[0], -1);
    EXPECT_NEAR(onSegment.points[0].x, 5.0, 1e-9);
    filter.pickSegments = 0;
    SelHit none;
    EXPECT_EQ(e.HitTest(&filter, middle, &none), 0);
    // With display points present, vertices are tried only when the filter asks for them. Segment
    // picking is still off, so this hit can only be a vertex.
    filter.pickVertices = 1;
    EXPECT_EQ(e.HitTest(&filter, aroundEnd, &none), 1);
}

TEST_F(EntDrawTest, ClipPlanesAreSavedAndRestored) {
    PlainEntity e;
    RecordingDrawTarget& gl = TestDraw();
    gl.EnableClipPlane(1);
    gl.EnableClipPlane(3);
    // The argument 1 saves the enabled planes and 0 restores them. Both planes are switched off in
    // between, so finding them on again proves the restore. Plane 2 was never enabled and has to
    // stay off.
    e.SaveRestoreClipPlanes(1);
    gl.DisableClipPlane(1);
    gl.DisableClipPlane(3);
    e.SaveRestoreClipPlanes(0);
    EXPECT_TRUE(gl.IsClipPlaneEnabled(1));
    EXPECT_TRUE(gl.IsClipPlaneEnabled(3));
    EXPECT_FALSE(gl.IsClipPlaneEnabled(2));
}

} // namespace
