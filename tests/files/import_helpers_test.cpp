// The importers' construction helpers: lists, attributes and points, lines and circles, symbol
// placement and grid mesh faces.
#include "files/import_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "base/named_color_table.h"
#include "views/view_class.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "math/frames.h"
#include "document/document.h"

namespace {

using zdtest::EntityTest;

// Checks the import helpers by calling them directly and comparing status, out values and entity
// state. Nearly all of these helpers report through both a result slot and a return value, 0 for
// done and -1 for refused, while the list functions answer 1 for a missing argument. The fixture
// adds nothing to EntityTest, so a test starts without a document and calls MakeDocument when it
// needs entities or layers to live there. An entity made by a helper belongs to the test until it
// is deleted or handed on through a list that goes into the document or is destroyed. The two
// ImportPlacement suites test plain calculations and need no fixture.
class ImportHelpersTest : public EntityTest {};

// Follows one line from creation through a list into the document, with ownership passing along:
// first the test, then the list, and at last the document, which is why the line is never deleted
// here.
TEST_F(ImportHelpersTest, ListsTakeTypedEntitiesAndMoveIntoTheDocument) {
    // The slot starts at a value that is no status, so the check for 1 proves that the failing
    // call wrote to it.
    ImpResult r = 99;
    EXPECT_EQ(ImpNewList(&r, nullptr), 1);
    EXPECT_EQ(r, 1);
    qenList* list = nullptr;
    ASSERT_EQ(ImpNewList(&r, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetGrowBy(), 25);

    EntData* line = nullptr;
    ASSERT_EQ(ImpCreateLine(&r, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    auto* untyped = new zdtest::PlainEntity(0, 0);
    EXPECT_EQ(ImpAppendToList(&r, list, line), 0);
    EXPECT_EQ(ImpAppendToList(&r, list, untyped), 0);  // accepted, not stored
    EXPECT_EQ(ImpAppendToList(&r, list, line), 0);     // a repeat joins the document once
    EXPECT_EQ(ImpAppendToList(&r, nullptr, line), 1);
    EXPECT_EQ(ImpAppendToList(&r, list, nullptr), 1);
    // The two entries are the same line twice. The untyped entity was answered with 0 but left
    // out, and the two calls with a null argument added nothing.
    EXPECT_EQ(list->GetCount(), 2);
    // The list never took this entity, so neither the document nor ImpDeleteList would free it.
    delete untyped;

    // Without a document nothing moves.
    EXPECT_EQ(ImpAddToDocument(&r, &list, 0, 1), -1);
    // A missing list answers 1 even though there is no document yet, while a valid list without a
    // document answers -1 and keeps its entries for the later attempt.
    EXPECT_EQ(ImpAddToDocument(&r, nullptr, 0, 1), 1);
    MakeDocument();
    // The value is 3 in the upper 16 bits and 4 in the lower 16. Moving into the document is
    // expected to set Header.consumed from it and then clear the mark to 0.
    line->SourceMark = (3 << 16) | 4;  // both halves set: a member
    ASSERT_EQ(ImpAddToDocument(&r, &list, 0, 1), 0);
    // The move empties the list but does not free it, so the list still has to be deleted below.
    // Its two entries become one entity in the document.
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(DocEntities()->Count(), 1);
    EXPECT_EQ(line->Header.consumed, 1);
    EXPECT_EQ(line->SourceMark, 0);
    EXPECT_EQ(ImpDeleteList(&r, list), 0);  // the line now belongs to the document
    EXPECT_EQ(ImpDeleteList(&r, nullptr), 1);
    EXPECT_EQ(ImpNoOp(&r), -1);
}

// Destroying a list that was never moved to a document also destroys its entities. None of the
// circles is deleted here, and an entity listed twice must still be freed once.
TEST_F(ImportHelpersTest, DeleteListDestroysItsEntities) {
    ImpResult r = 0;
    qenList* list = nullptr;
    ASSERT_EQ(ImpNewList(&r, &list), 0);
    // The list grows by 25 entries at a time, so 30 circles force it to enlarge while it already
    // holds entities.
    for (int i = 0; i < 30; ++i) {  // past one grow step
        EntData* e = nullptr;
        ASSERT_EQ(ImpCreateCircle(&r, Pt3D(i, 0, 0), 1.0, &e), 0);
        ImpAppendToList(&r, list, e);
        if (i == 0)
            ImpAppendToList(&r, list, e);  // destroyed once only
    }
    // 30 circles plus the repeat of the first one give 31 entries for 30 entities.
    EXPECT_EQ(list->GetCount(), 31);
    EXPECT_EQ(ImpDeleteList(&r, list), 0);  // the sanitizer build catches leaks
}

// Writes each attribute and reads it back through the matching getter, then repeats the calls with
// a missing entity or out argument, which must give -1 and not crash.
TEST_F(ImportHelpersTest, AttributesRoundTripAndRefuseMissingArguments) {
    ImpResult r = 0;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    // Eight bytes hold seven characters and the terminator, so "Outline-long" comes back as
    // "Outline".
    char buf[8];
    EXPECT_EQ(ImpSetName(&r, &line, "Outline-long"), 0);
    EXPECT_EQ(ImpGetName(&r, &line, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "Outline");  // cut to the buffer
    EXPECT_EQ(ImpGetName(&r, &line, buf, 0), -1);
    EXPECT_EQ(ImpGetName(&r, &line, nullptr, 8), -1);

    EXPECT_EQ(ImpSetPen(&r, &line, RGB8(10, 20, 30)), 0);
    RGB8 c;
    EXPECT_EQ(ImpGetPenColor(&r, &line, &c), 0);
    EXPECT_TRUE(c.Equals(RGB8(10, 20, 30)));
    // The colour still holds 10, 20, 30 from the call before, so reading black afterwards shows
    // that the getter writes its out value even when it fails.
    EXPECT_EQ(ImpGetPenColor(&r, nullptr, &c), -1);
    EXPECT_TRUE(c.Equals(RGB8(0, 0, 0)));  // black without entity

    float f = 0;
    // Set through the double version and read back as a float. 2.5 is exact in both types, so the
    // conversion loses nothing.
    ImpSetWeightD(&r, &line, 2.5);
    EXPECT_EQ(ImpGetWeight(&r, &line, &f), 0);
    EXPECT_FLOAT_EQ(f, 2.5f);
    ImpSetScale(&r, &line, 0.5f);
    EXPECT_EQ(ImpGetScale(&r, &line, &f), 0);
    EXPECT_FLOAT_EQ(f, 0.5f);

    int16_t v = 0;
    ImpSetLockedByte(&r, &line, 1);
    EXPECT_EQ(ImpGetLockedByte(&r, &line, &v), 0);
    EXPECT_EQ(v, 1);
    // 6 is binary 110, with the lowest bit clear. Showing points sets that bit and gives 7, and
    // hiding them clears it and gives 6 again.
    line.Header.displayFlags = 6;
    ImpSetShowPoints(&r, &line, 1);
    EXPECT_EQ(line.Header.displayFlags, 7);
    ImpSetShowPoints(&r, &line, 0);
    EXPECT_EQ(line.Header.displayFlags, 6);  // the other bits stay
    EXPECT_EQ(ImpGetShowPoints(&r, &line, &v), 0);
    EXPECT_EQ(v, 0);

    // Every setter and getter refuses a missing entity or out argument.
    EXPECT_EQ(ImpSetName(&r, nullptr, "x"), -1);
    EXPECT_EQ(ImpSetPen(&r, nullptr, RGB8()), -1);
    EXPECT_EQ(ImpSetWeight(&r, nullptr, 1.0f), -1);
    EXPECT_EQ(ImpGetWeight(&r, &line, nullptr), -1);
    EXPECT_EQ(ImpSetScaleD(&r, nullptr, 1.0), -1);
    EXPECT_EQ(ImpGetScale(&r, nullptr, &f), -1);
    EXPECT_EQ(ImpSetLockedByte(&r, nullptr, 1), -1);
    EXPECT_EQ(ImpGetLockedByte(&r, &line, nullptr), -1);
    EXPECT_EQ(ImpSetShowPoints(&r, nullptr, 1), -1);
    EXPECT_EQ(ImpGetShowPoints(&r, nullptr, &v), -1);
    // The slot carries the status of the latest call, here the refused ImpGetShowPoints.
    EXPECT_EQ(r, -1);
}

// Uses a PlainEntity because it counts its change notifications, which shows which helpers
// regenerate the entity and which merely read it.
TEST_F(ImportHelpersTest, PointsAreSetRegeneratedAndReadBack) {
    ImpResult r = 0;
    zdtest::PlainEntity e;
    const Pt3D pts[3] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6), Pt3D(7, 8, 9)};
    EXPECT_EQ(ImpSetPoints(&r, pts, 3, &e), 0);
    EXPECT_EQ(e.changedCalls, 1);
    Pt3D first, second;
    int32_t count = -1;
    EXPECT_EQ(ImpGetPoints(&r, &first, &count, &e), 0);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(first.z, 3);
    // The points go in as last, then first, so reading back x = 7 and then x = 1 proves that the
    // order given is kept.
    EXPECT_EQ(ImpSetTwoPoints(&r, pts[2], pts[0], &e), 0);
    EXPECT_EQ(ImpGetTwoPoints(&r, &first, &second, &e), 0);
    EXPECT_DOUBLE_EQ(first.x, 7);
    EXPECT_DOUBLE_EQ(second.x, 1);
    EXPECT_EQ(ImpSetPoint(&r, pts[1], &e), 0);
    // Setting a single point shrinks the definition from two points to one. The end point getter
    // below then has no second point to read.
    EXPECT_EQ(e.NumDefPts, 1);
    EXPECT_EQ(ImpGetEndPoints(&r, &first, &second, &e), 0);
    EXPECT_DOUBLE_EQ(first.y, 5);
    EXPECT_DOUBLE_EQ(second.y, 0);  // no second point: the origin
    // One notification each for ImpSetPoints, ImpSetTwoPoints and ImpSetPoint. The getters called
    // in between add none.
    EXPECT_EQ(e.changedCalls, 3);

    // Missing entity: origin and -1; a bad point array is refused before touching anything.
    EXPECT_EQ(ImpGetFirstPointOf(&r, &first, nullptr), -1);
    EXPECT_DOUBLE_EQ(first.y, 0);
    EXPECT_EQ(ImpGetPoints(&r, &first, &count, nullptr), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ImpSetPoints(&r, nullptr, 2, &e), -1);
    EXPECT_EQ(ImpSetPoints(&r, pts, -1, &e), -1);
    EXPECT_EQ(ImpSetPoint(&r, pts[0], nullptr), -1);
    // The refused calls left the single point from ImpSetPoint in place.
    EXPECT_EQ(e.NumDefPts, 1);
}

// Three ways of making a line give the same type and subtype and differ in the number of
// definition points. The B-spline helper is checked beside them for its minimum of four points.
TEST_F(ImportHelpersTest, LinesOfEachKind) {
    ImpResult r = 0;
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    EntData* a = nullptr;
    EntData* b = nullptr;
    EntData* c = nullptr;
    ASSERT_EQ(ImpCreateLine(&r, pts[0], pts[2], &a), 0);
    ASSERT_EQ(ImpCreateLineWithPts(&r, pts, 4, &b), 0);
    ASSERT_EQ(ImpCreateLineFromArray(&r, pts, 3, &c), 0);
    for (EntData* e : {a, b, c}) {
        EXPECT_EQ(e->IsType(0), QEN_LINE);
        EXPECT_EQ(e->IsSubType(255), 1);
    }
    // The two-point line was made from the first and third point of the array, so its second point
    // is (1, 1, 0).
    EXPECT_EQ(a->NumDefPts, 2);
    EXPECT_DOUBLE_EQ(a->Pts[1].y, 1);
    EXPECT_EQ(b->NumDefPts, 4);
    EXPECT_EQ(b->NumDPts, 0);  // not regenerated
    EXPECT_EQ(c->NumDefPts, 3);
    delete a;
    delete b;
    delete c;
    EntData* spline = nullptr;
    EXPECT_EQ(ImpCreateBSpline(&r, pts, 3, &spline), -1);  // needs more than three points
    // A refused creation must leave no entity behind, as the caller would have no way to free it.
    EXPECT_EQ(spline, nullptr);
    ASSERT_EQ(ImpCreateBSpline(&r, pts, 4, &spline), 0);
    EXPECT_EQ(spline->IsType(0), QEN_BSPLINE);
    EXPECT_EQ(spline->IsSubType(255), 3);
    EXPECT_EQ(spline->NumDefPts, 4);
    delete spline;
    // A non-null dummy value, never dereferenced. It lets the next checks see that a failed
    // creation resets the out pointer to null and does not leave it as it was.
    EntData* none = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(ImpCreateLineWithPts(&r, nullptr, 3, &none), -1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ImpCreateLine(&r, pts[0], pts[1], nullptr), -1);
}

// Covers the accepted radius range, the normal of a tilted circle, and the change of units for
// arcs, which are created with radians and read back in degrees.
TEST_F(ImportHelpersTest, CircleRadiusLimitsAndArcAnglesInDegrees) {
    struct Case {
        double radius;
        bool made;
    };
    // The limits are tested from both sides: 1e-14 is too small and 2e-14 is accepted, 9.9e15 is
    // accepted and 1e16 is too large. NAN compares false with everything, so it needs its own
    // case.
    const Case cases[] = {{1e-14, false}, {2e-14, true}, {5.0, true}, {9.9e15, true},
                          {1e16, false}, {-1.0, false}, {NAN, false}};
    for (const Case& k : cases) {
        // 7 is no status, so the check of r shows that both success and refusal write it.
        ImpResult r = 7;
        EntData* e = nullptr;
        EXPECT_EQ(ImpCreateCircle(&r, Pt3D(1, 2, 0), k.radius, &e), k.made ? 0 : -1) << k.radius;
        EXPECT_EQ(r, k.made ? 0 : -1);
        EXPECT_EQ(e != nullptr, k.made);
        // Refused cases leave the pointer null, and deleting null does nothing.
        delete e;
    }

    ImpResult r = 0;
    EntData* tilted = nullptr;
    EXPECT_EQ(ImpCreateCircleWithNormal(&r, Pt3D(), 1.0, Pt3D(0, 0, 0), &tilted), -1);
    EXPECT_EQ(ImpCreateCircleWithNormal(&r, Pt3D(), 1e16, Pt3D(1, 0, 0), &tilted), -1);
    // The normal is given with length 2 and read back as (1, 0, 0), so it is stored at unit
    // length. The zero normal above has no direction to scale and is refused.
    ASSERT_EQ(ImpCreateCircleWithNormal(&r, Pt3D(), 1.0, Pt3D(2, 0, 0), &tilted), 0);
    EXPECT_EQ(tilted->IsSubType(255), 2);
    EXPECT_DOUBLE_EQ(static_cast<CircleClass*>(tilted)->Normal.x, 1.0);
    delete tilted;
    EntData* arc = nullptr;
    ASSERT_EQ(ImpCreateArc(&r, Pt3D(1, 1, 0), 2.0, M_PI / 2, M_PI, &arc), 0);
    Pt3D centre;
    double radius = 0, start = 0, end = 0;
    ASSERT_EQ(ImpGetArc(&r, &centre, &radius, &start, &end, arc), 0);
    EXPECT_NEAR(start, 90.0, 1e-12);
    EXPECT_NEAR(end, 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(radius, 2.0);
    // The arc starts at 90 degrees on a circle of radius 2 about (1, 1), so its start point is (1,
    // 1 + 2) = (1, 3).
    EXPECT_NEAR(arc->Pts[1].y, 3.0, 1e-12);  // the start point is on the Y axis side
    EXPECT_EQ(ImpGetArc(&r, &centre, &radius, nullptr, &end, arc), -1);

    ASSERT_EQ(ImpSetCircle(&r, Pt3D(5, 5, 0), 3.0, arc), 0);
    ASSERT_EQ(ImpGetCircle(&r, &centre, &radius, arc), 0);
    EXPECT_DOUBLE_EQ(centre.x, 5);
    EXPECT_DOUBLE_EQ(radius, 3);
    EXPECT_DOUBLE_EQ(arc->Pts[0].x, 5);
    // The arc keeps its start angle of 90 degrees while centre and radius change, so the start
    // point moves to (5, 5 + 3) = (5, 8).
    EXPECT_NEAR(arc->Pts[1].y, 8.0, 1e-12);
    Pt3D c2;
    EXPECT_EQ(ImpGetCenter(&r, arc, &c2), 0);
    EXPECT_DOUBLE_EQ(c2.y, 5);
    EXPECT_EQ(ImpGetCenter(&r, arc, nullptr), -1);
    EXPECT_EQ(ImpSetCircle(&r, Pt3D(), 0.0, arc), -1);  // radius refused, circle kept
    EXPECT_DOUBLE_EQ(static_cast<CircleClass*>(arc)->Radius, 3);
    delete arc;

    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(ImpGetCircle(&r, &centre, &radius, &line), -1);  // not a circle
    EXPECT_EQ(ImpGetCenter(&r, &line, &centre), -1);
    // The radius held 3 from the earlier read. The refusal for an entity that is not a circle also
    // clears it.
    EXPECT_DOUBLE_EQ(radius, 0);
    EXPECT_EQ(ImpSetCircle(&r, Pt3D(), 1.0, nullptr), -1);
}

// Walks through layers by name, first without a layer tree, then with an empty document, then with
// layers made on demand. The calls that change a layer by name refuse an unknown name, while
// ImpGetLayer and ImpSetLayer create the layer.
TEST_F(ImportHelpersTest, LayersAreFoundMadeAndAssigned) {
    ImpResult r = 0;
    int16_t number = 5;
    // Without a layer tree nothing is found or made.
    EXPECT_EQ(ImpFindLayerNumber("Walls"), 0xFFFF);
    EXPECT_EQ(ImpGetLayer(&r, "Walls", 1, 0), -1);
    // Not finding a layer is no error here: the status is 0 and the absence is told by -1 in the
    // number, which replaces the 5. A caller has to look at both.
    EXPECT_EQ(ImpFindLayer(&r, "Walls", &number), 0);
    EXPECT_EQ(number, -1);

    MakeDocument();
    EXPECT_EQ(ImpFindLayer(&r, nullptr, &number), -1);
    EXPECT_EQ(ImpFindLayer(&r, "Walls", nullptr), -1);
    EXPECT_EQ(ImpSetLayerVisible(&r, "Walls", 1), -1);
    EXPECT_EQ(ImpSetLayerLockedByName(&r, "Walls", 1), -1);
    EXPECT_EQ(ImpSetCurrentLayerByName(&r, "Walls"), -1);

    // The last two arguments are visible and locked, so the new layer starts hidden and locked.
    ASSERT_EQ(ImpGetLayer(&r, "Walls", 0, 1), 0);
    const uint16_t walls = ImpFindLayerNumber("Walls");
    ASSERT_NE(walls, 0xFFFF);
    EXPECT_FALSE(DocLayers()->IsVisible(walls));
    EXPECT_TRUE(DocLayers()->IsLocked(walls));
    // Asks for the opposite states, yet the layer stays hidden. Importing into a document that
    // already has the layer does not overwrite the user's settings.
    ASSERT_EQ(ImpGetLayer(&r, "Walls", 1, 0), 0);  // an existing layer keeps its states
    EXPECT_FALSE(DocLayers()->IsVisible(walls));
    EXPECT_EQ(ImpLookupLayer(&r, "Walls", &number), 0);
    EXPECT_EQ(number, walls);
    EXPECT_EQ(ImpSetLayerVisible(&r, "Walls", 1), 0);
    EXPECT_TRUE(DocLayers()->IsVisible(walls));
    EXPECT_EQ(ImpSetLayerLockedByName(&r, "Walls", 0), 0);
    EXPECT_FALSE(DocLayers()->IsLocked(walls));
    EXPECT_EQ(ImpSetCurrentLayerByName(&r, "Walls"), 0);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), walls);

    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(ImpSetLayer(&r, &line, "Doors"), 0);  // made when missing
    EXPECT_EQ(line.GetLayer(), ImpFindLayerNumber("Doors"));
    // An entity of type QEN_SYMBOL with subtype 1 ignores the layer name it is given and goes to
    // the system layer for symbol definitions.
    zdtest::PlainEntity symbolDef(QEN_SYMBOL, 1);
    EXPECT_EQ(ImpSetLayer(&r, &symbolDef, "Doors"), 0);
    EXPECT_EQ(symbolDef.GetLayer(), DocLayers()->FindSystemLayer("SymbolConLayer"));
    EXPECT_EQ(ImpSetLayerNumber(&r, &line, static_cast<int16_t>(walls)), 0);
    EXPECT_EQ(line.GetLayer(), walls);
    EXPECT_EQ(ImpSetLayer(&r, nullptr, "Doors"), -1);
    EXPECT_EQ(ImpSetLayerNumber(&r, nullptr, 1), -1);
}

// A scale of 0 becomes 1 and a negative scale loses its sign. The return value is the axis that
// was negative, counted from 1, or 0 for none, and the angle is brought into the range from 0 up
// to a full turn. For scales (0, -2, 1) and -90 degrees the result is (1, 2, 1), axis 2 and 270
// degrees.
TEST(ImportPlacement, SymbolScalesMirrorAndAngle) {
    struct Case {
        double in[3];
        double angle;
        double out[3];
        int16_t mirror;
        double degrees;
    };
    const Case cases[] = {
        {{0, -2, 1}, -M_PI / 2, {1, 2, 1}, 2, 270.0},
        {{1, 1, 1}, 0.25, {1, 1, 1}, 0, 0.25 * 57.29577951308232},
        {{-1, 3, -4}, -M_PI, {1, 3, 4}, 3, 180.0},  // the last negative one wins
        {{-0.5, 0, 0}, 0.0, {0.5, 1, 1}, 1, 0.0},
    };
    for (const Case& k : cases) {
        double scales[3] = {k.in[0], k.in[1], k.in[2]};
        double angle = k.angle;
        EXPECT_EQ(ImpNormalizeSymbolPlacement(scales, &angle), k.mirror);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(scales[i], k.out[i]);
        // 57.29577951308232 is 180 divided by pi, so the angle in radians is compared in degrees.
        EXPECT_NEAR(angle * 57.29577951308232, k.degrees, 1e-9);
    }
    EXPECT_EQ(ImpNormalizeSymbolPlacement(nullptr, nullptr), 0);

    // The coordinates count together: 5e8 and 5e8 are refused although each is below 1e9, the
    // value refused when it stands alone in z. Large negative values such as -1e10 pass, but
    // not-a-number and infinity do not.
    struct PointCase {
        Pt3D p;
        bool made;
    };
    const PointCase points[] = {{Pt3D(5e8, 5e8, 0), false}, {Pt3D(-1e10, 0, 0), true},
                                {Pt3D(1e9 - 1, 0, 0), true}, {Pt3D(0, 0, 1e9), false},
                                {Pt3D(NAN, 0, 0), false}, {Pt3D(-INFINITY, 0, 0), false}};
    for (const PointCase& k : points)
        EXPECT_EQ(ImpPointInRange(k.p), k.made) << k.p.x << " " << k.p.z;

    // Equal angles of 0 and 0 stand for the whole ellipse, so the end becomes 360. A real span
    // such as 0 to 90 is left alone.
    double s = 0, e = 0;
    ImpNormalizeEllipseAngles(&s, &e);
    EXPECT_DOUBLE_EQ(e, 360.0);
    s = 0, e = 90;
    ImpNormalizeEllipseAngles(&s, &e);
    EXPECT_DOUBLE_EQ(e, 90.0);
}

// An open grid has (rows - 1) * (columns - 1) faces, so 3 by 4 points give 2 * 3 = 6. Closing the
// columns gives 2 * 4 = 8, closing the rows 3 * 3 = 9, and closing both 3 * 4 = 12. Each face
// takes four point indexes.
TEST(ImportPlacement, GridMeshFacesAndCounts) {
    struct Case {
        int32_t n, rows, columns;
        int16_t closeRows, closeColumns;
        int32_t faces;
    };
    const Case cases[] = {
        // Close columns adds one face per strip built: 2 strips open, 3 with close rows.
        {12, 3, 4, 0, 0, 6}, {12, 3, 4, 0, 1, 8}, {12, 3, 4, 1, 0, 9}, {12, 3, 4, 1, 1, 12},
        {4, 2, 2, 0, 0, 1},
        {11, 3, 4, 0, 0, -1},  // too few points for the grid
        {12, 1, 12, 0, 0, -1}, {12, 12, 1, 0, 0, -1}, {0, 0, 0, 0, 0, -1}, {4, -2, -2, 0, 0, -1},
        {100, 100000, 100000, 0, 0, -1},  // no overflow of rows times columns
    };
    for (const Case& k : cases) {
        // The vector starts with a stray entry, so the size check shows that the helper clears old
        // contents on success and on refusal alike.
        std::vector<int32_t> faces{42};
        EXPECT_EQ(ImpGridMeshFaces(k.n, k.rows, k.columns, k.closeRows, k.closeColumns, &faces),
                  k.faces)
            << k.rows << "x" << k.columns;
        EXPECT_EQ(static_cast<int32_t>(faces.size()), k.faces < 0 ? 0 : 4 * k.faces);
        // Refused grids leave the vector empty, so this body does not run for them and the product
        // rows * columns is not formed for the 100000 by 100000 case, where it would overflow.
        for (int32_t index : faces) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, k.rows * k.columns);
        }
    }
    // The closing strip joins row 2 to row 0; the closing column joins column 3 to column 0.
    std::vector<int32_t> faces;
    ASSERT_EQ(ImpGridMeshFaces(12, 3, 4, 1, 1, &faces), 12);
    const std::vector<int32_t> first(faces.begin(), faces.begin() + 4);
    // Points are numbered row by row, so with 4 columns the point at row r and column c is 4 * r +
    // c. The first face runs round columns 0 and 1 of rows 0 and 1.
    EXPECT_EQ(first, (std::vector<int32_t>{0, 1, 5, 4}));
    // The three ordinary faces of the first strip fill entries 0 to 11, so its closing face starts
    // at entry 12.
    const std::vector<int32_t> closeCol(faces.begin() + 12, faces.begin() + 16);
    EXPECT_EQ(closeCol, (std::vector<int32_t>{0, 3, 7, 4}));
    const std::vector<int32_t> last(faces.end() - 4, faces.end());
    // The last face closes both ways at once, joining columns 3 and 0 between row 2 and row 0.
    EXPECT_EQ(last, (std::vector<int32_t>{8, 11, 3, 0}));
    EXPECT_EQ(ImpGridMeshFaces(12, 3, 4, 0, 0, nullptr), -1);
}

}  // namespace

namespace {

// Compares the three colour channels one by one, so a mismatch in any of them fails.
bool SameColour(const RGB8& a, const RGB8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Layer colours given by index are looked up in the named colour table, so the table is created
// before the first layer and deleted at the end.
TEST_F(ImportHelpersTest, LayerColoursPensAndNames) {
    NamedColorTable_Create();  // 2 red, 4 green, 7 magenta
    MakeDocument();
    ImpResult r = 0;
    RGB8 rgb;
    // A new layer takes the colour of the index; 255 and unknown indexes leave it without one.
    const struct { const char* name; int16_t index; bool coloured; RGB8 colour; } layers[] = {
        {"Red", 2, true, RGB8(255, 0, 0)}, {"Green", 4, true, RGB8(0, 255, 0)},
        {"Magenta", 7, true, RGB8(255, 0, 255)}, {"Plain", 255, false, RGB8()},
        {"Beyond", 10, false, RGB8()}, {"Odd", 12, false, RGB8()}};
    for (const auto& l : layers) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(ImpGetLayer(&r, l.name, 1, 0, l.index), 0);
        const uint16_t n = ImpFindLayerNumber(l.name);
        // The flag tells a layer without a colour from one that is coloured black, which the RGB
        // value alone could not do.
        EXPECT_EQ(DocLayers()->TestItemFlag(n, LAYER_COLOR), l.coloured);
        if (l.coloured) {
            ASSERT_TRUE(DocLayers()->GetLayerRGB(n, &rgb));
            EXPECT_TRUE(SameColour(rgb, l.colour));
        }
    }
    // Asks for index 1 on a layer made with index 2. The status is still 0, so it does not tell a
    // caller that the colour was not applied.
    EXPECT_EQ(ImpGetLayer(&r, "Red", 1, 0, 1), 0);  // an existing layer keeps its colour
    DocLayers()->GetLayerRGB(ImpFindLayerNumber("Red"), &rgb);
    EXPECT_TRUE(SameColour(rgb, RGB8(255, 0, 0)));
    ASSERT_EQ(ImpGetLayerWithColor(&r, "Teal", 1, 0, RGB8(0, 128, 128)), 0);
    DocLayers()->GetLayerRGB(ImpFindLayerNumber("Teal"), &rgb);
    EXPECT_TRUE(SameColour(rgb, RGB8(0, 128, 128)));
    // Index 255 takes an existing colour away again, just as it leaves a new layer without one.
    EXPECT_EQ(ImpSetLayerColorIndexByName(&r, "Teal", 255), 0);
    EXPECT_FALSE(DocLayers()->TestItemFlag(ImpFindLayerNumber("Teal"), LAYER_COLOR));
    EXPECT_EQ(ImpSetLayerColorIndexByName(&r, "Nowhere", 1), -1);

    dsLineFont pen;
    pen.color = RGB8(1, 2, 3);
    pen.weight = 4.0f;
    dsLineFont back;
    EXPECT_EQ(ImpSetLayerPenByName(&r, "Green", &pen), 0);
    // Written by name and read by number, which shows that both ways reach the same layer.
    EXPECT_EQ(ImpGetLayerPenByNumber(&r, static_cast<int16_t>(ImpFindLayerNumber("Green")), &back), 0);
    EXPECT_TRUE(SameColour(back.color, RGB8(1, 2, 3)));
    EXPECT_FLOAT_EQ(back.weight, 4.0f);
    EXPECT_EQ(ImpGetLayerPenByName(&r, "Nowhere", &back), -1);
    EXPECT_EQ(ImpSetLayerPenByNumber(&r, 0, &pen), -1);  // the root is no layer
    EXPECT_EQ(ImpSetLayerPenByNumber(&r, 9999, &pen), -1);
    EXPECT_EQ(ImpSetLayerPenByName(&r, "Green", nullptr), -1);

    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    ASSERT_EQ(ImpSetLayer(&r, &line, "Green"), 0);
    // Four bytes hold three characters and the terminator, so "Green" is cut to "Gre".
    char name[4];
    EXPECT_EQ(ImpGetLayerName(&r, &line, name, sizeof name), 0);
    EXPECT_STREQ(name, "Gre");  // cut to the buffer
    EXPECT_EQ(ImpGetLayerName(&r, &line, nullptr, 4), -1);
    EXPECT_EQ(ImpGetLayerName(&r, nullptr, name, 4), -1);
    NamedColorTable_Delete();
}

// Builds a group with two members and reads them back in the order they were added. The members
// live on the stack, so the group must not be relied on to own them.
TEST_F(ImportHelpersTest, GroupsLinkTheirMembers) {
    ImpResult r = 0;
    EntData* group = nullptr;
    std::string longName(120, 'g');
    ASSERT_EQ(ImpCreateGroup(&r, longName.c_str(), &group), 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->IsType(0), QEN_GROUP);
    EXPECT_EQ(group->IsSubType(255), 1);
    // The 120 characters are cut to 79, and strlen shows that the cut name is still terminated.
    EXPECT_EQ(std::strlen(group->Name), 79u);
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    EXPECT_EQ(ImpAddToGroup(&r, &a, group), 0);
    EXPECT_EQ(ImpAddToGroup(&r, &b, group), 0);
    EXPECT_EQ(ImpAddToGroup(&r, nullptr, group), -1);
    // A group cannot become its own member, which would make a walk through the members circular.
    EXPECT_EQ(ImpAddToGroup(&r, group, group), -1);
    EXPECT_EQ(a.Header.consumed, 1);
    EXPECT_EQ(a.Header.groupKind, 1);
    qenList members;
    EXPECT_TRUE(GroupClass::CollectMembers(static_cast<GroupClass*>(group), &members, 1, nullptr));
    ASSERT_EQ(members.GetCount(), 2);
    EXPECT_EQ(members.GetItem(0), &a);
    EXPECT_EQ(ImpCreateGroup(&r, "x", nullptr), -1);
    // The links tie the stack entities and the group together, so the chains are freed while all
    // three still exist. Each pointer is then cleared so that no entity keeps the address of a
    // freed chain.
    for (EntData* e : std::vector<EntData*>{&a, &b, group}) LinkMgr::FreeChain(e->Links), e->Links = nullptr;
    delete group;
}

// The extrusion normal's frame: (0, 0, 1) changes nothing, (1, 0, 0) turns the XY plane onto
// the YZ plane; a circle with the normal (0, 0, -1) turns about its own X axis.
TEST_F(ImportHelpersTest, ExtrusionPlacesEntitiesInTheNormalsFrame) {
    ImpResult r = 0;
    // Two of these normals are not of unit length, (0, 2, 0) and (1, 1, 1), so the helper has to
    // normalise before it builds the frame.
    const struct { Pt3D normal; } cases[] = {{Pt3D(0, 0, 1)}, {Pt3D(1, 0, 0)}, {Pt3D(0, 2, 0)}, {Pt3D(1, 1, 1)}};
    for (const auto& c : cases) {
        // The points are chosen to pick out the axes: the first lies on X alone, and the second
        // combines one Y with three times the normal.
        LineClass line(Pt3D(1, 0, 0), Pt3D(0, 1, 3));
        ASSERT_EQ(ImpApplyExtrusion(&r, &line, c.normal), 0);
        Pt3D x, y, n = c.normal;
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = Pt3D(n.x / len, n.y / len, n.z / len);
        // The expected axes come from the same frame function, so the test checks how the points
        // are placed in the frame and not which X and Y the function picks.
        MakeFrameFromNormal(n, &x, &y);
        // (1, 0, 0) goes to X, (0, 1, 3) to Y + 3 N.
        Pt3D p0, p1;
        line.GetPts(&p0, 0);
        line.GetPts(&p1, 1);
        EXPECT_NEAR(p0.x, x.x, 1e-12);
        EXPECT_NEAR(p0.y, x.y, 1e-12);
        EXPECT_NEAR(p0.z, x.z, 1e-12);
        EXPECT_NEAR(p1.x, y.x + 3 * n.x, 1e-12);
        EXPECT_NEAR(p1.y, y.y + 3 * n.y, 1e-12);
        EXPECT_NEAR(p1.z, y.z + 3 * n.z, 1e-12);
    }
    CircleClass circle(Pt3D(2, 3, 0), 1.0, Pt3D(0, 0, 1));
    // The opposite normal is the case where placing by frame could flip a coordinate of the
    // centre, so x and y are checked to stay at 2 and 3.
    ASSERT_EQ(ImpApplyExtrusion(&r, &circle, Pt3D(0, 0, -1)), 0);
    Pt3D c0;
    circle.GetPts(&c0, 0);
    EXPECT_NEAR(c0.x, 2.0, 1e-12);  // the centre stays
    EXPECT_NEAR(c0.y, 3.0, 1e-12);
    LineClass line(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    EXPECT_EQ(ImpApplyExtrusion(&r, &line, Pt3D(0, 0, 0)), -1);
    EXPECT_EQ(ImpApplyExtrusion(&r, nullptr, Pt3D(0, 0, 1)), -1);
}

}  // namespace

namespace {

TEST_F(ImportHelpersTest, PointsWithinTheRangeOnly) {
    ImpResult r = 0;
    const struct { Pt3D at; bool made; } cases[] = {
        {Pt3D(1, 2, 3), true}, {Pt3D(5e8, 5e8, 0), false}, {Pt3D(-1e10, 0, 0), true},
        {Pt3D(NAN, 0, 0), false}, {Pt3D(0, INFINITY, 0), false}};
    for (const auto& c : cases) {
        EntData* point = nullptr;
        EXPECT_EQ(ImpCreatePoint(&r, c.at, &point), c.made ? 0 : -1) << c.at.x;
        EXPECT_EQ(point != nullptr, c.made);
        // A refused point leaves nothing to inspect or delete.
        if (!point) continue;
        EXPECT_EQ(point->IsType(0), QEN_POINT);
        Pt3D p;
        point->GetPts(&p, 0);
        // Compared exactly, because the coordinate should be stored as given and not computed.
        EXPECT_EQ(p.x, c.at.x);
        delete point;
    }
    EXPECT_EQ(ImpCreatePoint(&r, Pt3D(), nullptr), -1);
}

// A construction line is extended beyond its two points by an amount taken from the size of the
// current view, so the helper needs a view and two distinct points.
TEST_F(ImportHelpersTest, ConstructionLinesReachAcrossTheView) {
    ImpResult r = 0;
    EntData* line = nullptr;
    // The view pointers are global and this test points one of them at a local view. They are
    // restored at the end, before that view goes out of scope, so that later tests do not meet a
    // dangling pointer.
    ViewClass* saved = gCurrentView;
    ViewClass* savedMain = gMainView;
    gCurrentView = gMainView = nullptr;
    EXPECT_EQ(ImpCreateConstructionLine(&r, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), -1);  // no view
    ViewClass view;
    view.viewMin = Pt3D(-10, -10, -10);
    view.viewMax = Pt3D(40, 10, 10);  // 50 wide
    gCurrentView = &view;
    ASSERT_EQ(ImpCreateConstructionLine(&r, Pt3D(1, 1, 0), Pt3D(1, 4, 0), &line), 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->IsSubType(255), 3);
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    // Each end moves out by 100, twice the view's width of 50, along the line's direction. From
    // (1, 1) and (1, 4) the ends become y = -99 and y = 104, with x unchanged.
    EXPECT_NEAR(a.y, 1.0 - 100.0, 1e-9);
    EXPECT_NEAR(b.y, 4.0 + 100.0, 1e-9);
    EXPECT_NEAR(a.x, 1.0, 1e-12);
    delete line;
    // The line was just deleted, so the pointer is cleared to let the check below see that the
    // refused call made nothing.
    line = nullptr;
    EXPECT_EQ(ImpCreateConstructionLine(&r, Pt3D(1, 1, 0), Pt3D(1, 1, 0), &line), -1);  // no direction
    EXPECT_EQ(line, nullptr);
    gCurrentView = saved;
    gMainView = savedMain;
}

}  // namespace

namespace {

// Builds circles from a four-point definition in which the kind decides which points count and
// which one is stored first.
TEST_F(ImportHelpersTest, CirclesFromTheirDefinition) {
    ImpResult r = 0;
    const Pt3D def[4] = {Pt3D(9, 9, 0), Pt3D(1, 1, 0), Pt3D(4, 1, 0), Pt3D(1, 4, 0)};  // A, c, B, D
    // Kinds 2 and 9 store the centre (1, 1) first, and kind 3 stores the third definition point
    // (4, 1). The radius of 3 is the distance between those two points.
    const struct { int16_t kind; Pt3D first; } cases[] = {{2, Pt3D(1, 1, 0)}, {3, Pt3D(4, 1, 0)}, {9, Pt3D(1, 1, 0)}};
    for (const auto& c : cases) {
        EntData* circle = nullptr;
        ASSERT_EQ(ImpCreateCircleFromDef(&r, c.kind, Pt3D(0, 0, 1), def, &circle), 0) << c.kind;
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->IsSubType(255), c.kind);
        if (c.kind != 3) {  // kind 3 is regenerated through its three points
            EXPECT_DOUBLE_EQ(static_cast<CircleClass*>(circle)->GetRadius(), 3.0);
        }
        Pt3D p;
        circle->GetPts(&p, 0);
        EXPECT_EQ(p.x, c.first.x);
        delete circle;
    }
    EntData* circle = nullptr;
    // The centre and the point on the circle coincide, so the radius is 0 and the circle is
    // refused.
    const Pt3D flat[4] = {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 0), Pt3D()};  // no radius
    EXPECT_EQ(ImpCreateCircleFromDef(&r, 2, Pt3D(0, 0, 1), flat, &circle), -1);
    const Pt3D broken[4] = {Pt3D(), Pt3D(NAN, 1, 0), Pt3D(1, 1, 0), Pt3D()};
    EXPECT_EQ(ImpCreateCircleFromDef(&r, 2, Pt3D(0, 0, 1), broken, &circle), -1);
    EXPECT_EQ(ImpCreateCircleFromDef(&r, 2, Pt3D(0, 0, 1), nullptr, &circle), -1);
    // Still null after all three refusals, so the caller has nothing to free.
    EXPECT_EQ(circle, nullptr);
    EXPECT_EQ(ImpCreateCircleFromDef(&r, 2, Pt3D(0, 0, 1), def, nullptr), -1);
}

}  // namespace
