// Tests of entity names, counts, drawing-view rescaling and the small helpers.
#include "document/entity_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

using EntityNamesTest = EntityTest;

// Checks the free functions that name, count, rescale and classify entities, together with the
// small geometry and 16-bit helpers. Kind names run in two steps, from type and subtype to a text
// id and from that id to a text in the global gIString table, so a test that expects real texts
// calls MakeDocument first. Tests that skip it, or call a function before it, pin down the answers
// given with no document or no texts. The fixture resets the global state around each test, which
// keeps entities and ids from leaking between them.
TEST_F(EntityNamesTest, KindNameIdsByTypeAndSubtype) {
    struct Case {
        int32_t type;
        uint8_t subtype;
        uint32_t id;
    };
    // Types such as 2, 8, 10, 16 and 17 also choose by subtype, and a subtype without its own id
    // takes the general one for its type: 8/20 gives 3641 while 8/1 gives 3643. Types without a
    // name of their own, 99 among them, fall back to 3609, which the test texts call "Object".
    const Case cases[] = {
        {1, 0, 3616},    {2, 10, 3864},   {2, 73, 4962},   {2, 1, 3611},    {3, 0, 3622},
        {4, 212, 3621},  {5, 0, 3624},    {6, 0, 3625},    {7, 5, 3623},    {8, 0, 3642},
        {8, 20, 3641},   {8, 21, 3640},   {8, 53, 5474},   {8, 1, 3643},    {9, 3, 5699},
        {9, 1, 3617},    {10, 4, 3638},   {10, 10, 3638},  {10, 7, 3639},   {11, 0, 3618},
        {12, 0, 3619},   {13, 0, 3620},   {14, 0, 3609},   {15, 0, 3612},   {16, 10, 3637},
        {16, 20, 2171},  {16, 1, 3636},   {17, 2, 399},    {17, 4, 399},    {17, 3, 2171},
        {17, 1, 3630},   {18, 0, 3631},   {21, 1, 3613},   {22, 1, 3626},   {23, 20, 3627},
        {24, 0, 3628},   {25, 0, 3629},   {26, 0, 3615},   {28, 0, 3609},   {29, 0, 3614},
        {31, 0, 3610},   {33, 82, 3625},  {34, 0, 3633},   {35, 0, 3634},   {36, 0, 3632},
        {37, 0, 3635},   {38, 0, 3609},   {39, 0, 3609},   {40, 0, 4696},   {27, 0, 3609},
        {99, 0, 3609},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityKindNameId(c.type, c.subtype), c.id) << c.type << "/" << int(c.subtype);
}

TEST_F(EntityNamesTest, BuildEntityNameWithAndWithoutRoomForTheId) {
    MakeDocument();
    // No buffer: the shared one, with the id.
    const char* shared = BuildEntityName(QEN_LINE, 1, nullptr, 0, 7);
    EXPECT_STREQ(shared, "Line_7");
    // With a null destination the length is ignored, be it 0 or -1. Since the same storage comes
    // back, a caller that needs the first name after a second call has to copy it.
    EXPECT_EQ(BuildEntityName(QEN_LINE, 1, nullptr, -1, 8), shared);  // the same buffer again
    char dst[32];
    // Id 0 means no suffix at all, not "_0". Subtype 3 selects text 5699 instead of the plain
    // line's 3617.
    EXPECT_STREQ(BuildEntityName(QEN_LINE, 3, dst, 32, 0), "Construction Line");
    EXPECT_STREQ(BuildEntityName(QEN_MATERIAL, 0, dst, 32, 12), "Object_12");
    EXPECT_STREQ(BuildEntityName(77, 0, dst, 32, 12), "Object_12");

    // room = len - (name length + 1) - 2: a 30-character name in 32 gets no suffix; a
    // 27-character one gets at most 2 characters of it.
    struct Case {
        size_t nameLength;
        int32_t len;
        int32_t id;
        std::string expectedSuffix;
    };
    // Traced: 28 characters in 32 leave 32 - 29 - 2 = 1, so only the underscore fits, and 4 in 10
    // leave 10 - 5 - 2 = 3, enough for "_77". At 29 the room is 0 and at 30 it is -1, both giving
    // no suffix. The 40-character name is itself cut to 31.
    const Case cases[] = {{30, 32, 5, ""},      {29, 32, 5, ""},     {28, 32, 5, "_"},
                          {27, 32, 1234, "_1"},
                          {26, 32, 1234, "_12"}, {4, 8, 77, "_"},    {4, 10, 77, "_77"},
                          {40, 32, 5, ""}};
    for (const Case& c : cases) {
        // A table whose text 3617 has the length wanted.
        IString table;
        // Entries are numbered from 1 in the order they are appended, so 3616 empty ones must come
        // first for the next to become text 3617.
        for (uint32_t id = 1; id < 3617; ++id)
            table.AppendEntry("");
        table.AppendEntry(std::string(c.nameLength, 'n').c_str());
        IString* saved = gIString;
        // The table is a local, so the global pointer has to be put back before the loop body
        // ends, or it would be left pointing at a destroyed object.
        gIString = &table;
        char area[64];
        // The area is larger than any len in the table, so a write past the stated length lands on
        // a known 'x' and shows up in the last check.
        std::memset(area, 'x', sizeof area);
        const char* name = BuildEntityName(QEN_LINE, 1, area, c.len, c.id);
        gIString = saved;
        const std::string kind(std::min<size_t>(c.nameLength, static_cast<size_t>(c.len - 1)), 'n');
        EXPECT_EQ(std::string(name), kind + c.expectedSuffix) << c.nameLength << " in " << c.len;
        EXPECT_LT(std::strlen(name), static_cast<size_t>(c.len));
        EXPECT_EQ(area[c.len], 'x');  // nothing written past the buffer
    }
}

TEST_F(EntityNamesTest, WithoutTextsTheKindNameIsEmpty) {
    // No document is made here, so there is no kind text to find. The id is still appended to the
    // empty kind name, whereas the kind-name functions add no id.
    EXPECT_STREQ(BuildEntityName(QEN_LINE, 1, nullptr, 0, 7), "_7");
    char dst[8];
    EXPECT_STREQ(GetPointKindName(20, dst, sizeof dst), "");
}

TEST_F(EntityNamesTest, KindNameFunctionsAndDisplayName) {
    MakeDocument();
    char dst[6];
    EXPECT_STREQ(GetPlaneKindName(10, nullptr, 0), "Kind3864");
    EXPECT_STREQ(GetPointKindName(53, nullptr, 0), "Kind5474");
    EXPECT_STREQ(GetCircleKindName(5, nullptr, 0), "Kind3638");
    EXPECT_STREQ(GetACurveKindName(20, nullptr, 0), "Kind2171");
    // Six bytes hold five characters and the terminator, so a longer text is truncated and still
    // terminated.
    EXPECT_STREQ(GetBSplineKindName(4, dst, sizeof dst), "Kind3");  // cut to the buffer

    PlainEntity e(QEN_LINE, 1);
    char name[40];
    // An unnamed entity shows its kind and id. Once SetName has been called, the given name stands
    // alone, without the id.
    EXPECT_STREQ(GetEntityDisplayName(&e, name, sizeof name), ("Line_" + std::to_string(e.GetId())).c_str());
    e.SetName("Axis");
    EXPECT_STREQ(GetEntityDisplayName(&e, name, sizeof name), "Axis");
    EXPECT_STREQ(GetEntityDisplayName(nullptr, name, sizeof name), "?????");
}

TEST_F(EntityNamesTest, CountingBySelector) {
    EXPECT_EQ(CountEntities(COUNT_ALL, nullptr), 0);  // no document
    MakeDocument();
    struct Spec {
        uint8_t deleted, consumed, highlight;
        int16_t layer;
    };
    // Columns are deleted, consumed, highlight, layer. Deleted counts as set for 1 and 2 alike,
    // which leaves four live entities: two with consumed 0 and two with consumed 1 or 2.
    const Spec specs[] = {{0, 0, 0, 3}, {0, 1, 0, 3}, {0, 2, 1, 3}, {2, 0, 0, 3},
                          {0, 0, 1, 5}, {1, 1, 0, 5}};
    for (const Spec& s : specs) {
        auto* e = new PlainEntity();
        e->Header.deleted = s.deleted;
        e->Header.consumed = s.consumed;
        e->Header.highlight = s.highlight;
        e->Header.layer = s.layer;
        DocEntities()->Add(e);
    }
    EXPECT_EQ(CountEntities(COUNT_ALL, nullptr), 6);
    EXPECT_EQ(CountEntities(COUNT_HIGHLIGHTED, nullptr), 2);
    EXPECT_EQ(CountEntities(COUNT_LIVE_FREE, nullptr), 2);
    EXPECT_EQ(CountEntities(COUNT_LIVE_CONSUMED, nullptr), 2);
    // Numbers such as 3, 5 and 9 act as layer numbers. On layer 3 the first and third rows count,
    // the second has consumed 1 and the fourth is deleted; layer 5 keeps only its undeleted row.
    EXPECT_EQ(CountEntities(3, nullptr), 2);  // consumed 0 or 2, live, on layer 3
    EXPECT_EQ(CountEntities(5, nullptr), 1);
    EXPECT_EQ(CountEntities(9, nullptr), 0);
    EntListClass other;
    PlainEntity one;
    other.Add(&one);
    EXPECT_EQ(CountEntities(COUNT_ALL, &other), 1);
    // The entity is a local, so the list must let go of it without deleting it.
    other.Clear(false);
}

TEST_F(EntityNamesTest, RatioDiffersFromOne) {
    double r = -1.0;
    // The ratio is the third argument over the second, as 1 / 4 = 0.25 shows below. A zero third
    // argument instead yields the second argument itself, here 2.0, while a zero second argument
    // answers false and leaves r untouched.
    EXPECT_TRUE(RatioDiffersFromOne(r, 2.0, 0.0));
    EXPECT_EQ(r, 2.0);
    EXPECT_FALSE(RatioDiffersFromOne(r, 2.0, 2.0));
    EXPECT_EQ(r, 1.0);
    r = -1.0;
    EXPECT_FALSE(RatioDiffersFromOne(r, 0.0, 5.0));
    EXPECT_EQ(r, -1.0);
    EXPECT_TRUE(RatioDiffersFromOne(r, 4.0, 1.0));
    EXPECT_EQ(r, 0.25);
    // The comparison has a tolerance: a ratio off by 1e-9 still counts as one.
    EXPECT_FALSE(RatioDiffersFromOne(r, 1.0, 1.0 + 1e-9));
}

// Counts its line-weight rescales and answers that it changed.
class ScalingEntity : public PlainEntity {
public:
    // The base call still runs; only the answer differs, and that answer decides whether the
    // entity is counted and regenerated.
    int16_t ScaleLineWeight(double a, double b) override {
        PlainEntity::ScaleLineWeight(a, b);
        return 1;
    }
};

TEST_F(EntityNamesTest, RescalingADrawingViewScalesPatternsAndRegeneratesScalables) {
    EXPECT_EQ(RescaleDrawingView(5, 1.0, 2.0), 0);  // no document
    MakeDocument();
    auto* plain = new PlainEntity();
    auto* scaling = new ScalingEntity();
    auto* exempt = new ScalingEntity();
    auto* other = new ScalingEntity();
    auto* hidden = new ScalingEntity();
    for (PlainEntity* e : {plain, static_cast<PlainEntity*>(scaling), static_cast<PlainEntity*>(exempt),
                           static_cast<PlainEntity*>(hidden)})
        e->Header.drawingViewId = 5;
    other->Header.drawingViewId = 6;
    exempt->SetFlags(ENT_FLAG_NO_VIEW_SCALE);
    hidden->Header.shown = 0;
    // A nonzero style index is planted so that the rescale can be seen to clear it.
    plain->Header.lineStyle.styleIndex = 3;
    for (EntData* e : {static_cast<EntData*>(plain), static_cast<EntData*>(scaling),
                       static_cast<EntData*>(exempt), static_cast<EntData*>(other),
                       static_cast<EntData*>(hidden)})
        DocEntities()->Add(e);
    // Equal scales give ratio 1 and a zero old scale gives no usable ratio, so neither call
    // touches an entity. This matters because the checks below expect exactly one scaling, by 3 /
    // 2 = 1.5.
    EXPECT_EQ(RescaleDrawingView(5, 2.0, 2.0), 0);
    EXPECT_EQ(RescaleDrawingView(5, 0.0, 2.0), 0);
    // Only `scaling` is counted. `plain` has its pattern scaled but does not report a change, and
    // the others are skipped by flag, by view or by being hidden.
    EXPECT_EQ(RescaleDrawingView(5, 2.0, 3.0), 1);
    EXPECT_EQ(plain->Header.lineStyle.GetScale(), 1.5f);  // scaled, not counted
    EXPECT_EQ(plain->Header.lineStyle.GetStyleIndex(), 0);
    EXPECT_EQ(plain->changedCalls, 0);
    EXPECT_EQ(scaling->Header.lineStyle.GetScale(), 1.5f);
    EXPECT_EQ(scaling->changedCalls, 1);
    EXPECT_EQ(exempt->Header.lineStyle.GetScale(), 1.0f);
    EXPECT_EQ(other->Header.lineStyle.GetScale(), 1.0f);
    EXPECT_EQ(hidden->Header.lineStyle.GetScale(), 1.0f);
}

TEST_F(EntityNamesTest, CurveKindsAndScalables) {
    for (int32_t t = 1; t <= 40; ++t) {
        PlainEntity e(t, 0);
        // Category 1: the curve types, and type 1 itself, whose category is its code.
        const bool curve = (t >= 9 && t <= 13) || t == 16 || t == 17 || t == 1;
        EXPECT_EQ(IsCurveOrPolygon(&e), curve || t == 7) << t;
        // Everything that is a curve or polygon is scalable too; types 5, 6, 31, 33 and 37 are
        // scalable without being curves.
        EXPECT_EQ(IsDrawingScalable(&e), curve || t == 7 || t == 5 || t == 6 || t == 31 ||
                                             t == 33 || t == 37)
            << t;
    }
    EXPECT_FALSE(IsCurveOrPolygon(nullptr));
    EXPECT_FALSE(IsDrawingScalable(nullptr));
}

// Records its reversals.
class LightEntity : public PlainEntity {
public:
    LightEntity() : PlainEntity(QEN_LIGHT, 1) {}
    int reversed = 0;
    void Reverse() override { ++reversed; }
};

TEST_F(EntityNamesTest, LinkedLightsAreReversed) {
    MakeDocument();
    PlainEntity owner;
    LightEntity light, otherKind;
    LinkMgr::AddLink(&owner, &light, 127, 0, 2);
    // Same class and same owner, but link kind 126 instead of 127, so the link kind decides who is
    // reversed.
    LinkMgr::AddLink(&owner, &otherKind, 126, 0, 2);
    TestDraw_Clear();
    EXPECT_EQ(ReverseLinkedLights(&owner), 1);
    EXPECT_EQ(light.reversed, 1);
    EXPECT_EQ(otherKind.reversed, 0);
    EXPECT_EQ(owner.Header.drawn, 1);
    // The light is the target of the link, not its owner, and links are followed from the owner
    // only.
    EXPECT_EQ(ReverseLinkedLights(&light), 0);
    EXPECT_EQ(ReverseLinkedLights(nullptr), 0);
}

TEST_F(EntityNamesTest, PointInTriangleIsStrict) {
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // The z of 9 has no influence, as the test works in x and y alone.
    EXPECT_TRUE(PointInTriangle2D(a, b, c, Pt3D(1, 1, 9)));
    EXPECT_TRUE(PointInTriangle2D(a, c, b, Pt3D(1, 1, 0)));  // either orientation
    EXPECT_FALSE(PointInTriangle2D(a, b, c, Pt3D(2, 0, 0)));  // on an edge
    EXPECT_FALSE(PointInTriangle2D(a, b, c, Pt3D(6, 0, 0)));  // on its extension
    EXPECT_FALSE(PointInTriangle2D(a, b, c, Pt3D(0, 0, 0)));  // a corner
    EXPECT_FALSE(PointInTriangle2D(a, b, c, Pt3D(3, 3, 0)));
    EXPECT_FALSE(PointInTriangle2D(a, b, Pt3D(8, 0, 0), Pt3D(1, 0, 0)));  // degenerate
    EXPECT_FALSE(PointInTriangle2D(a, b, Pt3D(8, 0, 0), Pt3D(1, 1, 0)));
    const Pt3D v = Vector2DFromTo(Pt3D(1, 2, 3), Pt3D(4, 6, 9));
    EXPECT_EQ(v.x, 3.0);
    EXPECT_EQ(v.y, 4.0);
    // The z difference would be 6, but the result is flattened to 0.
    EXPECT_EQ(v.z, 0.0);
    // The sign follows x1*y2 - y1*x2: here 1, with the operands swapped -1, and 2*1 - 2*1 = 0 for
    // the parallel pair.
    EXPECT_TRUE(Cross2DPositive(Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    EXPECT_FALSE(Cross2DPositive(Pt3D(0, 1, 0), Pt3D(1, 0, 0)));
    EXPECT_TRUE(Cross2DZero(Pt3D(2, 2, 0), Pt3D(1, 1, 0)));
}

TEST_F(EntityNamesTest, WordHelpers) {
    EXPECT_TRUE(TestBits16(0x0F0F, 0x0101, true));
    // The last argument asks for all mask bits when true and for at least one when false. 0x0F0F
    // and 0x1001 share only bit 0, so the first form fails and the second succeeds.
    EXPECT_FALSE(TestBits16(0x0F0F, 0x1001, true));
    EXPECT_TRUE(TestBits16(0x0F0F, 0x1001, false));
    EXPECT_FALSE(TestBits16(0x0F0F, 0xF0F0, false));
    EXPECT_TRUE(TestBit16(0x8000, 15));
    EXPECT_FALSE(TestBit16(0x8000, 14));
    // Bits run from 0 to 15. An index outside that range tests as false even on a full word, and
    // setting it returns the word unchanged.
    EXPECT_FALSE(TestBit16(0xFFFF, 16));
    EXPECT_EQ(SetBit16(0, 3, true), 8);
    EXPECT_EQ(SetBit16(0xFFFF, 0, false), 0xFFFE);
    EXPECT_EQ(ClearBit16(0x0008, 3), 0);
    EXPECT_EQ(SetBit16(0x1234, 16, true), 0x1234);
    EXPECT_EQ(SetBit16(0x1234, -1, true), 0x1234);
}

} // namespace
