// Tests of the drawing view entity with real views: its record by document version, undo,
// transform, copy, pick, membership, rebuild, and the geometry between frame, pixels and window.
#include "drafting/aux_view_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/selection/sel_hit.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_membership.h"
#include "drafting/pict_class.h"
#include "drafting/pict_images.h"
#include "fuzz/record_round_trip.h"
#include "view_test_support.h"

namespace {

using zdtest::PlainEntity;
using zdtest::ViewTest;

// Big-endian bytes of the binary document form.
class Be {
public:
    // The cast to unsigned keeps the two's complement bits, so -1 becomes FF FF.
    Be& Short(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
    Be& Long(uint32_t v) { return Put(v, 4); }
    Be& Double(double d) {
        // The double goes out as its bit pattern, copied with memcpy because reading it through an
        // integer pointer is undefined.
        uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        return Put(bits, 8);
    }
    Be& Raw(const std::string& bytes) {
        out += bytes;
        return *this;
    }
    std::string out;

private:
    // Appends the low n bytes of v, the highest of them first: the value 3 with n = 2 gives 00 03.
    // Higher bits are dropped without notice.
    Be& Put(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// Gives null when the entity owns no view, since a dynamic_cast of null is null. Tests that cannot
// count on a view check the result before using it.
ViewClass* OwnView(AuxViewClass& v) { return dynamic_cast<ViewClass*>(v.OwnedView()); }

// Field by field (the block has padding between its fields).
void ExpectSameSettings(const AuxViewSettings& a, const AuxViewSettings& b) {
    // The doubles are compared exactly, not within a tolerance, because the records and copies
    // checked here must give back the same bits.
    for (auto [x, y] : {std::pair{a.windowMinX, b.windowMinX}, {a.windowMaxX, b.windowMaxX},
                        {a.windowMinY, b.windowMinY}, {a.windowMaxY, b.windowMaxY},
                        {a.scale, b.scale}, {a.patternScale, b.patternScale},
                        {a.reservedDouble1, b.reservedDouble1}, {a.detailLevel, b.detailLevel},
                        {a.frozen, b.frozen}, {a.imageResolution, b.imageResolution},
                        {a.planeNormal.x, b.planeNormal.x}, {a.planeNormal.y, b.planeNormal.y},
                        {a.planeNormal.z, b.planeNormal.z}})
        EXPECT_EQ(x, y);
    for (auto [x, y] : {std::pair<int, int>{a.optionWord, b.optionWord},
                        {a.fitFrameToContents, b.fitFrameToContents}, {a.opaque, b.opaque},
                        {a.showBorder, b.showBorder}, {a.showLabel, b.showLabel},
                        {a.showScale, b.showScale}, {a.flipDirection, b.flipDirection},
                        {a.displayMode, b.displayMode}, {a.renderMode, b.renderMode},
                        {a.lineMode, b.lineMode}, {a.keepMemberAttributes, b.keepMemberAttributes},
                        {a.projectionKind, b.projectionKind},
                        {a.showSectionHatch, b.showSectionHatch},
                        {a.sectionCutDone, b.sectionCutDone}, {a.hiddenLineFlag, b.hiddenLineFlag},
                        {a.imageValid, b.imageValid}})
        EXPECT_EQ(x, y);
    EXPECT_EQ(std::memcmp(a.edgePens, b.edgePens, 5), 0);
}

class DrawingViewTest : public ViewTest {
protected:
    // A drawing view with every stored field set apart from its construction value.
    std::unique_ptr<AuxViewClass> Filled() {
        // The values are picked to differ from what a new entity or a derived field would hold, so
        // a field that is skipped on reading shows up. Tests below rely on the numbers: window 4 x
        // 3 about the origin, scale 2, displayMode 7, renderMode 18, lineMode 9 and frozen 1.
        auto v = std::make_unique<AuxViewClass>();
        v->SetSubType(AUXVIEW_DRAWING);
        v->SetOwnedView(std::make_unique<ViewClass>());
        OwnView(*v)->name = "Top";
        AuxViewSettings& r = v->settings;
        r.windowMinX = -2;
        r.windowMaxX = 2;
        r.windowMinY = -1.5;
        r.windowMaxY = 1.5;
        r.scale = 2;
        r.optionWord = 3;
        r.fitFrameToContents = 0;
        r.opaque = 1;
        r.showBorder = 1;
        r.showLabel = 1;
        r.showScale = 1;
        r.flipDirection = 1;
        r.displayMode = 7;
        r.renderMode = 18;
        r.lineMode = 9;
        r.keepMemberAttributes = 0;
        r.projectionKind = 2;
        r.showSectionHatch = 1;
        r.sectionCutDone = 1;
        r.hiddenLineFlag = 1;
        r.patternScale = 0.1;
        r.reservedDouble1 = 4.5;
        r.detailLevel = 3;
        r.frozen = 1;
        r.planeNormal = Pt3D(0, 0, -1);
        const uint8_t pens[5] = {255, 7, 0, 12, 255};
        std::memcpy(r.edgePens, pens, 5);
        // The first corner is the upper left and the second the lower right, so the frame is 4
        // wide and 3 high like the window.
        const Pt3D corners[2] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0)};
        v->AssignPts(corners, 2);
        return v;
    }

    std::string Record(AuxViewClass& v, uint8_t type, int16_t version) {
        // WriteData must return 101, the same value ReadData gives for a record that was taken; a
        // dropped record gives 100.
        return Write(type, [&](DocumentStream* s) { EXPECT_EQ(v.WriteData(s, type, version), 101); });
    }
    int16_t ReadBack(const std::string& bytes, uint8_t type, AuxViewClass* into) {
        // Starting at 0, which is neither 100 nor 101, makes a read callback that never ran fail
        // the caller's check.
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = into->ReadData(s, type); });
        return result;
    }
    // Writes the owned view's record alone, so that tests can place it inside the expected bytes
    // or subtract its length. It needs an entity that owns a view.
    std::string ViewRecord(AuxViewClass& v, int16_t version) {
        return Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            v.OwnedView()->WriteBinary(s, STRM_BINARY_DOCUMENT, version);
        });
    }

    // A main view looking down on the sheet: 1 unit is 10 pixels, the origin at pixel (0, 400).
    void MainTopView(ViewClass* main) {
        // 400 pixels over 40 units give the 10 pixels per unit that the image size test counts on.
        main->SetPixelRect(0, 0, 400, 400);
        main->SetViewWindow(0, 0, 0, 40, 40, 0);
        // Both globals point at the caller's view, so it must outlive every call that goes through
        // them.
        gMainView = gCurrentView = main;
    }
};

TEST_F(DrawingViewTest, MadeFromAViewItShowsWhatTheCornersFrame) {
    ViewClass source;
    source.name = "Front";
    source.viewMatrix.Translate(-10, -5, 0);  // the sheet point (10, 5) at the view's origin
    AuxViewClass v(source, Pt3D(8, 7, 0), Pt3D(14, 3, 0));
    EXPECT_EQ(v.IsSubType(255), AUXVIEW_DETAIL);
    ASSERT_NE(OwnView(v), nullptr);
    // The entity holds a view of its own, not the source, so the source can live on the stack
    // here.
    EXPECT_NE(v.OwnedView(), &source);
    EXPECT_EQ(OwnView(v)->name, "Front");
    EXPECT_EQ(OwnView(v)->drawingViewFlag, 1);
    EXPECT_EQ(v.NumDefPts, 2);
    // The window is the frame seen from the view's origin at sheet point (10, 5): x runs from 8 -
    // 10 = -2 to 14 - 10 = 4, y from 3 - 5 = -2 to 7 - 5 = 2.
    EXPECT_EQ(v.settings.windowMinX, -2.0);
    EXPECT_EQ(v.settings.windowMaxX, 4.0);
    EXPECT_EQ(v.settings.windowMinY, -2.0);
    EXPECT_EQ(v.settings.windowMaxY, 2.0);
    // The owned view must carry the same window as the settings.
    EXPECT_EQ(OwnView(v)->viewMin.x, -2.0);
    EXPECT_EQ(OwnView(v)->viewMax.y, 2.0);
    Matrix3D m;
    ASSERT_TRUE(v.GetViewTransform(&m));
    EXPECT_EQ(m.m[3][0], -10.0);
}

TEST_F(DrawingViewTest, RecordBytesByDocumentVersion) {
    struct Case {
        int16_t version;
        int16_t format;
    };
    // The document version picks the record format: 5 writes format 2, 7 writes format 3 and 9
    // writes format 7. The body below grows with the format, and its order is the stored order.
    for (const Case c : {Case{5, 2}, Case{7, 3}, Case{9, 7}}) {
        SCOPED_TRACE(c.version);
        auto v = Filled();
        const AuxViewSettings& r = v->settings;
        const std::string view = ViewRecord(*v, c.version);
        Be body;
        body.Short(c.format);
        for (double d : {r.windowMinX, r.windowMaxX, r.windowMinY, r.windowMaxY, r.scale})
            body.Double(d);
        // The order differs from that of the settings block: 3 is optionWord, 7 displayMode, the
        // second 0 keepMemberAttributes and 2 projectionKind. showScale is not among these twelve;
        // it follows later, in format 7 only.
        for (int16_t s : {3, 0, 1, 1, 1, 1, 7, 0, 2, 1, 1, 1})
            body.Short(s);
        // These are patternScale, reservedDouble1, detailLevel and frozen; the last two are stored
        // as doubles although they hold whole numbers here.
        for (double d : {0.1, 4.5, 3.0, 1.0})
            body.Double(d);
        if (c.format == 7)
            body.Short(18).Short(9).Short(1);  // both modes, showScale
        body.Raw(view);
        // The plane normal follows the view record, so a reader must get through the view record
        // before it can reach the normal, the pens and the picture.
        body.Double(0).Double(0).Double(-1);
        if (c.format >= 3)
            for (int16_t s : {255, 7, 0, 12, 255})
                body.Short(s);
        if (c.format == 7)
            body.Long(0);  // no picture
        Be whole;
        // The leading length counts its own four bytes, hence the 4 added to the body size.
        whole.Long(static_cast<uint32_t>(4 + body.out.size())).Raw(body.out);
        EXPECT_EQ(Record(*v, STRM_BINARY_DOCUMENT, c.version), whole.out);
        if (c.format == 7) {
            // Without the view, format 7 takes 4 (length) + 2 (format) + 40 (five doubles) + 24
            // (twelve shorts) + 32 (four doubles) + 6 (three shorts) + 24 (normal) + 10 (pens) + 4
            // (picture) = 146 bytes.
            EXPECT_EQ(whole.out.size() - view.size(), 146u);
        }
    }
}

TEST_F(DrawingViewTest, EveryFieldComesBackInBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        auto v = Filled();
        const std::string bytes = Record(*v, type, 9);
        AuxViewClass back;
        ASSERT_EQ(ReadBack(bytes, type, &back), 101);
        AuxViewSettings expected = v->settings;
        expected.keepMemberAttributes = 1;  // set by every read
        ExpectSameSettings(back.settings, expected);
        ASSERT_NE(OwnView(back), nullptr);
        EXPECT_EQ(OwnView(back)->name, "Top");
        EXPECT_EQ(OwnView(back)->drawingViewFlag, 1);
        EXPECT_EQ(back.image, nullptr);
        // Filled stores 0 here and the read turns it into 1, so the source needs the same value
        // before the two records can match byte for byte.
        v->settings.keepMemberAttributes = 1;
        EXPECT_EQ(Record(back, type, 9), Record(*v, type, 9));
    }
}

TEST_F(DrawingViewTest, OlderFormatsDeriveModesAndPens) {
    struct Case {
        // version and displayMode are what gets written; display, render, line and pens are what
        // the entity must hold after reading.
        int16_t version;
        int16_t displayMode;
        int16_t display, render, line;
        uint8_t pens[5];
    };
    const Case cases[] = {
        {5, 4, 20, 0, 20, {255, 0, 0, 255, 0}},     // render modes 2-6 are stored as 20
        {5, 10, 10, 0, 10, {255, 255, 0, 255, 0}},  // hidden edges on
        {5, 11, 11, 0, 11, {255, 0, 255, 255, 0}},  // cone-hidden edges on
        {5, 18, 18, 18, 20, {255, 0, 0, 255, 0}},
        {7, 17, 17, 17, 0, {255, 7, 0, 12, 255}},   // pens stored from format 3 on
        {7, 9, 9, 0, 9, {255, 7, 0, 12, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " mode " + std::to_string(c.displayMode));
        auto v = Filled();
        v->settings.displayMode = c.displayMode;
        AuxViewClass back;
        ASSERT_EQ(ReadBack(Record(*v, STRM_BINARY_DOCUMENT, c.version), STRM_BINARY_DOCUMENT, &back), 101);
        EXPECT_EQ(back.settings.displayMode, c.display);
        EXPECT_EQ(back.settings.renderMode, c.render);
        EXPECT_EQ(back.settings.lineMode, c.line);
        EXPECT_EQ(std::memcmp(back.settings.edgePens, c.pens, 5), 0);
        EXPECT_EQ(back.settings.showScale, 0);  // stored from format 5 on
        EXPECT_EQ(back.image, nullptr);
    }
}

TEST_F(DrawingViewTest, PictureIsWrittenOnlyForALiveView) {
    auto v = Filled();
    v->image = std::make_unique<PictClass>(1, 2, 3, 0);
    const std::string live = Record(*v, STRM_BINARY_DOCUMENT, 9);
    AuxViewClass back;
    ASSERT_EQ(ReadBack(live, STRM_BINARY_DOCUMENT, &back), 101);
    EXPECT_NE(back.image, nullptr);

    v->SetDeleted(2);
    const std::string deleted = Record(*v, STRM_BINARY_DOCUMENT, 9);
    const std::string view = ViewRecord(*v, 9);
    // The deleted view's record is as long as one that never had a picture: the picture shrinks to
    // the four zero bytes at the end, which read back as no image.
    ASSERT_EQ(deleted.size(), 146u + view.size());
    EXPECT_EQ(deleted.substr(deleted.size() - 4), std::string(4, '\0'));
    AuxViewClass again;
    ASSERT_EQ(ReadBack(deleted, STRM_BINARY_DOCUMENT, &again), 101);
    EXPECT_EQ(again.image, nullptr);
}

TEST_F(DrawingViewTest, NewerOrDamagedRecordsAreDroppedWhole) {
    auto v = Filled();
    std::string bytes = Record(*v, STRM_BINARY_DOCUMENT, 9);
    std::string newer = bytes;
    // Bytes 0 to 3 hold the length and bytes 4 and 5 the format, so this changes the low byte of
    // the format from 7 to 8, one above the newest format written here.
    newer[5] = 8;  // format 8
    AuxViewClass a;
    EXPECT_EQ(ReadBack(newer, STRM_BINARY_DOCUMENT, &a), 100);
    EXPECT_EQ(a.OwnedView(), nullptr);
    // Every cut of the record, and a block that claims less than its own view, is refused
    // without touching the entity.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        AuxViewClass cut;
        EXPECT_EQ(ReadBack(bytes.substr(0, n), STRM_BINARY_DOCUMENT, &cut), 100) << n;
        EXPECT_EQ(cut.OwnedView(), nullptr);
        // The record holds scale 2, so 1.0, the value a new entity has, proves that nothing was
        // copied before the cut was noticed.
        EXPECT_EQ(cut.settings.scale, 1.0);
    }
    std::string shortBlock = bytes;
    // The view record begins at byte 108, after the length, the format and the fields before it. A
    // length of 120 therefore leaves only 12 bytes for it.
    shortBlock[3] = 120;  // the block ends inside the view record
    shortBlock[2] = 0;
    AuxViewClass b;
    EXPECT_EQ(ReadBack(shortBlock, STRM_BINARY_DOCUMENT, &b), 100);
}

TEST_F(DrawingViewTest, DamagedBytesThatAreTakenWriteBackStably) {
    // Each byte of a record changed in turn: a record that is still taken writes back to bytes
    // that read again to the same bytes (the round trip traps otherwise).
    auto v = Filled();
    // A small image keeps the record short: every fifth byte is bent and read back.
    PictRaster tiny;
    tiny.width = 2;
    tiny.height = 2;
    // The byte count is asked for only after width and height are set, because it depends on them.
    tiny.rgba.assign(tiny.Bytes(), 0x40);
    v->image = std::make_unique<PictClass>(tiny, uint8_t{0});
    const std::string bytes = Record(*v, STRM_BINARY_DOCUMENT, 9);
    // The limit keeps the loop below to at most 819 round trips.
    ASSERT_LT(bytes.size(), 4096u);
    for (size_t i = 0; i < bytes.size(); i += 5) {
        std::string changed = bytes;
        // An exclusive or with a nonzero value changes the byte whatever it held, so no round
        // repeats the undamaged record.
        changed[i] = static_cast<char>(changed[i] ^ 0x5A);
        zdfuzz::RoundTrip<AuxViewClass>(dir_.path().string(), reinterpret_cast<const uint8_t*>(changed.data()),
                                        changed.size());
    }
}

TEST_F(DrawingViewTest, UndoOfSettingsKeepsTheCurrentView) {
    auto v = Filled();
    EntData* own = v->OwnedView();
    ASSERT_TRUE(gDocument->undo->InitList("edit", 1));
    // The state has to be recorded between InitList and CloseList and before the edits below,
    // because undo gives back what the entity held at this call.
    EXPECT_EQ(v->UndoAction(6, 0), 1);
    gDocument->undo->CloseList();
    v->settings.scale = 5;
    v->settings.windowMaxX = 9;
    v->settings.renderMode = 0;
    v->settings.edgePens[1] = 0;
    v->Pts[0] = Pt3D(0, 0, 0);
    gDocument->undo->PerformUndo(0);
    EXPECT_EQ(v->settings.scale, 2.0);
    EXPECT_EQ(v->settings.windowMaxX, 2.0);
    EXPECT_EQ(v->settings.renderMode, 18);
    EXPECT_EQ(v->settings.edgePens[1], 7);
    EXPECT_EQ(v->Pts[0].x, 10.0);
    // Undo gives back the settings and the corner points but leaves the owned view in place, so
    // pointers to that view stay valid.
    EXPECT_EQ(v->OwnedView(), own);

    const int32_t before = gDocument->undo->CountUndo();
    ASSERT_TRUE(gDocument->undo->InitList("none", 1));
    // These kinds record nothing and return 0, which leaves the open command empty.
    for (int16_t kind : {0, 16, -1})
        EXPECT_EQ(v->UndoAction(kind, 0), 0) << kind;
    EXPECT_EQ(gDocument->undo->CloseList(), 0);  // nothing recorded: the command is dropped
    EXPECT_EQ(gDocument->undo->CountUndo(), before);
}

TEST_F(DrawingViewTest, MovingTheFrameKeepsTheWindowAndRebuilds) {
    auto v = Filled();  // frozen 1: a rebuild marks it 2
    // The reference list is emptied and then both corners are added, so the transform that moves
    // only referenced points moves the whole frame: (10, 5) goes to (13, 6) and (14, 2) to (17,
    // 3).
    v->SetRefs(0, nullptr, 0);
    v->AddRef(0, 1);
    v->AddRef(1, 1);
    Matrix3D move;
    move.Translate(3, 1, 0);
    ASSERT_EQ(v->Transform(XFORM_REFS_ONLY, &move), 1);
    EXPECT_EQ(v->Pts[0].x, 13.0);
    EXPECT_EQ(v->Pts[1].y, 3.0);
    EXPECT_EQ(v->settings.windowMinX, -2.0);
    EXPECT_EQ(v->settings.windowMaxY, 1.5);
    // The step from 1 to 2 is the trace a rebuild leaves on a frozen view, so it shows that
    // Transform started one.
    EXPECT_EQ(v->settings.frozen, 2.0);
}

TEST_F(DrawingViewTest, CopiesTakeANewIdAndTheirSourcesByKind) {
    for (const uint8_t subtype : {AUXVIEW_DRAWING, AUXVIEW_SECTION}) {
        SCOPED_TRACE(int(subtype));
        auto* v = Filled().release();
        v->SetSubType(subtype);
        v->SetName("Front");
        DocEntities()->Add(v);
        auto* source = new PlainEntity(QEN_SOLID, 1);
        DocEntities()->Add(source);
        LinkMgr::AddLink(source, v, LINK_AUXVIEW_PARENT, 0, 1);
        Matrix3D identity;
        // The copy belongs to this pointer and is not added to the document's entities, unlike the
        // two entities made above.
        std::unique_ptr<EntData> copy(v->CloneTransformed(&identity));
        auto* c = dynamic_cast<AuxViewClass*>(copy.get());
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->GetId(), v->GetId());
        // The source has frozen 1. A copy starts unfrozen but keeps the other settings, such as
        // scale 2.
        EXPECT_EQ(c->settings.frozen, 0.0);
        EXPECT_EQ(c->settings.scale, 2.0);
        EXPECT_NE(c->OwnedView(), nullptr);
        EXPECT_NE(c->OwnedView(), v->OwnedView());
        char name[32] = {};
        EXPECT_STREQ(c->GetName(name, sizeof name), "Front");
        std::vector<EntData*> sources;
        c->ForEachSource(LINK_AUXVIEW_PARENT, &sources);
        // A copied drawing view is linked to the same source entity; a copied section view starts
        // without sources.
        EXPECT_EQ(sources.size(), subtype == AUXVIEW_DRAWING ? 1u : 0u);
        // The links must go while the copy still exists, because its pointer deletes it at the end
        // of this round.
        LinkMgr::UnlinkEntity(c, 0, 0);
        c->SetCurrent(0);
    }
}

TEST_F(DrawingViewTest, PickedOnlyFacingTheViewerAndBoundedByTheFrame) {
    ViewClass main;
    MainTopView(&main);
    auto v = Filled();
    v->settings.planeNormal = Pt3D(0, 0, 1);
    const Pt3D four[4] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0), Pt3D(30, 30, 0), Pt3D(-5, -5, 0)};
    v->AssignPts(four, 4);
    v->UpdateExtents(17);
    // Only the first two points bound the frame. The other two, at (30, 30) and (-5, -5), stay
    // stored but do not widen the extents.
    EXPECT_EQ(v->Extents->modelMin.x, 10.0);
    EXPECT_EQ(v->Extents->modelMax.x, 14.0);
    EXPECT_EQ(v->Extents->modelMin.y, 2.0);
    EXPECT_EQ(v->NumDefPts, 4);

    SelFilter filter;
    filter.pickVertices = 1;
    SelHit hit;
    // A box around the frame's first corner in view coordinates.
    const double box[4] = {9.5, 4.5, 10.5, 5.5};
    // The main view looks along z, so the normal (1, 0, 0) shows the frame edge-on and nothing is
    // picked, although the corner (10, 5) still lies in the box.
    for (const Pt3D normal : {Pt3D(0, 0, 1), Pt3D(1, 0, 0)}) {
        v->settings.planeNormal = normal;
        EXPECT_EQ(v->HitTest(&filter, box, &hit), normal.z != 0 ? 1 : 0);
    }
    filter.pickVertices = 0;
    v->settings.planeNormal = Pt3D(0, 0, 1);
    // The same box hits nothing once vertices are not asked for, so the hit above came from the
    // corner point.
    EXPECT_EQ(v->HitTest(&filter, box, &hit), 0);
}

TEST_F(DrawingViewTest, MembershipByOwnerIdAndByLink) {
    AuxViewClass* v = Filled().release();
    DocEntities()->Add(v);
    PlainEntity model, member;
    member.Header.drawingViewId = v->GetId();
    // While no drawing view is edited, entities without an owner id count as current and those
    // owned by a view do not. Editing the view below turns both answers round.
    EXPECT_TRUE(IsInCurrentDrawingView(&model));
    EXPECT_FALSE(IsInCurrentDrawingView(&member));

    auto* group = new PlainEntity(QEN_GROUP, 1);
    auto* a = new PlainEntity();
    auto* b = new PlainEntity();
    for (EntData* e : {static_cast<EntData*>(group), static_cast<EntData*>(a), static_cast<EntData*>(b)})
        DocEntities()->Add(e);
    LinkMgr::AddLink(a, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(b, group, LINK_GROUP, 0, 1);
    EXPECT_FALSE(AddToCurrentDrawingView(group));  // none edited

    v->SetCurrent(1);
    EXPECT_TRUE(v->isCurrent());
    EXPECT_TRUE(IsInCurrentDrawingView(&member));
    EXPECT_FALSE(IsInCurrentDrawingView(&model));
    // Adding a group also marks its linked members: all three get the view's id.
    ASSERT_TRUE(AddToCurrentDrawingView(group));
    for (EntData* e : {static_cast<EntData*>(group), static_cast<EntData*>(a), static_cast<EntData*>(b)})
        EXPECT_EQ(e->Header.drawingViewId, v->GetId());
    std::vector<EntData*> added;
    v->ForEachViewEntity(LINK_AUXVIEW_VIEWDEPEND, &added);
    // Only the group itself gets a link to the view. Its members are reached through the group, so
    // a walk over the view's links does not list them.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], group);
    AuxViewClass other;
    // A drawing view cannot become a member of the view being edited.
    EXPECT_FALSE(AddToCurrentDrawingView(&other));
    EXPECT_EQ(GetOwningAuxView(group), v);
    EXPECT_EQ(GetOwningDrawingView(group), v->OwnedView());

    // With a deleted view still being edited, neither kind of entity is current: the view no
    // longer takes its members, and the model is not back until editing ends.
    v->SetDeleted(2);  // still edited, but deleted
    EXPECT_FALSE(IsInCurrentDrawingView(&member));
    EXPECT_FALSE(IsInCurrentDrawingView(&model));
    v->SetCurrent(0);
    EXPECT_FALSE(v->isCurrent());
    EXPECT_EQ(gDocument->activeDrawingView, nullptr);
}

TEST_F(DrawingViewTest, FrozenViewKeepsItsMembersAndCutLinksLeaveOwnerIds) {
    AuxViewClass* v = Filled().release();
    DocEntities()->Add(v);
    auto* member = new PlainEntity();
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    member->AssignPts(ends, 2);
    // The owner id and the child link are two separate records of membership and are set one by
    // one here. The end of the test cuts the link and relies on the id alone.
    member->Header.drawingViewId = v->GetId();
    DocEntities()->Add(member);
    LinkMgr::AddLink(v, member, LINK_AUXVIEW_CHILD, 0, 1);
    EXPECT_TRUE(IsDrawingViewChild(member));
    EXPECT_EQ(v->RebuildPasses(), 1);
    EXPECT_EQ(v->settings.frozen, 2.0);
    EXPECT_EQ(member->Pts[1].x, 1.0);
    EXPECT_EQ(member->IsDeleted(255), 0);
    // The modes start as 7 and 18, so their being equal shows that the rebuild brought them
    // together.
    EXPECT_EQ(v->settings.displayMode, v->settings.renderMode);

    // The links go at the next main-loop turn; the owner id stays.
    LinkMgr::Unlink(v, member);
    EXPECT_FALSE(IsDrawingViewChild(member));
    v->SetCurrent(1);
    // This question is answered by the owner id, so it still holds after the child link is cut.
    EXPECT_TRUE(IsInCurrentDrawingView(member));
    v->SetCurrent(0);
    // Without frozen and without sources the members stay as they are drawn.
    v->settings.frozen = 0;
    // A pass with nothing to draw from must not throw the existing members away.
    EXPECT_EQ(v->RebuildPasses(), 1);
    EXPECT_EQ(member->Pts[1].x, 1.0);
    v->SetCurrent(0);
}

TEST_F(DrawingViewTest, VisibleWindowAndSheetPoints) {
    auto v = Filled();  // window 4 x 3 about the origin, frame (10, 5)-(14, 2), scale 2
    Pt3D ul, lr;
    v->GetVisibleWindow(&ul, &lr);
    // The shown part is the window divided by the scale: -2 / 2 = -1 and -1.5 / 2 = -0.75.
    EXPECT_EQ(ul.x, -1.0);
    EXPECT_EQ(lr.y, -0.75);
    Pt3D origin;
    ASSERT_TRUE(v->GetSheetOrigin(&origin));
    // The window lies evenly about the origin, so the origin falls on the middle of the frame: (10
    // + 14) / 2 = 12 and (5 + 2) / 2 = 3.5.
    EXPECT_DOUBLE_EQ(origin.x, 12.0);
    EXPECT_DOUBLE_EQ(origin.y, 3.5);
    // A scale at or very near zero, of either sign, counts as 1, because dividing by it would blow
    // the window up.
    for (double s : {0.0, 1e-7, -1e-7}) {
        v->settings.scale = s;
        v->GetVisibleWindow(&ul, &lr);
        EXPECT_EQ(ul.x, -2.0) << s;  // shown unshrunk
        EXPECT_EQ(lr.y, -1.5) << s;
    }
    // A window without width maps nothing: false, and the output stays as it was.
    v->settings.scale = 1;
    v->settings.windowMinX = v->settings.windowMaxX = 3;
    Pt3D out(7, 7, 7);
    EXPECT_FALSE(v->WindowToSheet(1, 1, &out));
    EXPECT_EQ(out.x, 7.0);
}

TEST_F(DrawingViewTest, FitScaleAndFrameToTheMembers) {
    ViewClass main;
    MainTopView(&main);
    AuxViewClass* v = Filled().release();
    DocEntities()->Add(v);
    v->settings.frozen = 0;
    v->settings.scale = 1;
    // The label is off for the first fits, since its room under the members would change the
    // bottom edge measured below.
    v->settings.showLabel = 0;
    v->settings.windowMinX = -10;
    v->settings.windowMaxX = 10;
    v->settings.windowMinY = -10;
    v->settings.windowMaxY = 10;
    const Pt3D frame[2] = {Pt3D(0, 20, 0), Pt3D(20, 0, 0)};  // 20 x 20
    v->AssignPts(frame, 2);
    // The owned view has to be brought in line with the new window and frame before anything is
    // fitted.
    v->UpdateViewport();
    auto* member = new PlainEntity();
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(10, 4, 0)};  // 10 x 4
    member->AssignPts(ends, 2);
    DocEntities()->Add(member);
    LinkMgr::AddLink(v, member, LINK_AUXVIEW_CHILD, 0, 1);

    v->FitScale(1.0);
    // The width would allow 20 / 10 = 2 and the height 20 / 4 = 5. The smaller one is taken so
    // that both fit.
    EXPECT_NEAR(v->GetScale(), 2.0, 1e-9);  // the width limits
    // Re-centred on the members, the window keeps its size.
    EXPECT_NEAR(v->settings.windowMinX, -5.0, 1e-9);
    // The members' middle is (5, 2) and the window stays 20 x 20, so it now runs from -5 to 15 and
    // from -8 to 12.
    EXPECT_NEAR(v->settings.windowMaxY, 12.0, 1e-9);

    v->settings.scale = 1;
    v->FitFrameToMembers();
    const double withoutLabel = v->settings.windowMinY;
    EXPECT_NEAR(v->settings.windowMinX, -1.5, 1e-9);  // 0.15 of the width each side
    // The height gets the same share: 0.15 of 4 is 0.6 below the members.
    EXPECT_NEAR(withoutLabel, -0.6, 1e-9);
    v->settings.showLabel = 1;
    // The first fit changed window and frame, so both are put back; otherwise the two bottom edges
    // would not differ by the label alone.
    v->settings.windowMinX = -10;
    v->settings.windowMaxX = 10;
    v->settings.windowMinY = -10;
    v->settings.windowMaxY = 10;
    v->AssignPts(frame, 2);
    v->UpdateViewport();
    v->FitFrameToMembers();
    // 15 pixels of the own view under the members.
    ViewClass* own = OwnView(*v);
    ASSERT_NE(own, nullptr);
    // Dividing by the view's vertical scale turns the 15 pixels into window units, so the room for
    // the label depends on the zoom.
    EXPECT_NEAR(withoutLabel - v->settings.windowMinY, 15.0 / own->yScale, 1e-9);

    // Edge-on, nothing is fitted.
    v->settings.planeNormal = Pt3D(1, 0, 0);
    const double scale = v->GetScale();
    v->FitScale(3.0);
    EXPECT_EQ(v->GetScale(), scale);
    v->SetCurrent(0);
}

TEST_F(DrawingViewTest, ViewsOnOnePointKeepTheirWindowAndStackedViewsShiftOneWindow) {
    AuxViewClass* v = Filled().release();
    DocEntities()->Add(v);
    auto* dot = new PlainEntity(QEN_POINT, 1);
    const Pt3D p(3, 3, 0);
    dot->AssignPts(&p, 1);
    DocEntities()->Add(dot);
    LinkMgr::AddLink(v, dot, LINK_AUXVIEW_CHILD, 0, 1);
    v->CenterWindowOnMembers(0);
    // A single point has no width or height to centre on, so the window stays as it was. Centred
    // on (3, 3) it would start at 3 - 2 = 1.
    EXPECT_EQ(v->settings.windowMinX, -2.0);
    EXPECT_EQ(v->settings.windowMaxY, 1.5);
    v->SetCurrent(0);

    auto upper = Filled();
    auto lower = Filled();
    // This frame lies under the other one, with its middle at x 12.5 instead of 12, so the two
    // views are half a unit out of line.
    const Pt3D below[2] = {Pt3D(10.5, -5, 0), Pt3D(14.5, -8, 0)};
    lower->AssignPts(below, 2);
    const AuxViewSettings before = upper->settings;
    lower->AlignWith(*upper);
    Pt3D a, b;
    upper->GetSheetOrigin(&a);
    lower->GetSheetOrigin(&b);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    // For stacked views only the sideways position is matched. The window's y range stays, and the
    // view passed in is left as it was.
    EXPECT_EQ(lower->settings.windowMinY, before.windowMinY);
    ExpectSameSettings(upper->settings, before);
}

TEST_F(DrawingViewTest, ImageSizeNeedsAFrameAndAModelDistance) {
    ViewClass main;
    MainTopView(&main);
    auto v = Filled();
    v->UpdateViewport();  // frame 4 units wide: 40 pixels
    double w = -1, h = -1;
    ASSERT_TRUE(v->GetImageSize(40, 30, 100, &w, &h));
    // The result keeps the 40 to 30 proportion of the input, here ten times as large.
    EXPECT_NEAR(w, 400.0, 1e-9);
    EXPECT_NEAR(h, 300.0, 1e-9);
    // Both corners share x 10, so the frame has no width. The call then fails and leaves the
    // outputs at -1.
    const Pt3D flat[2] = {Pt3D(10, 5, 0), Pt3D(10, 2, 0)};
    v->AssignPts(flat, 2);
    v->UpdateViewport();
    w = h = -1;
    EXPECT_FALSE(v->GetImageSize(40, 30, 100, &w, &h));
    EXPECT_EQ(w, -1.0);

    v->imageReady = 1;
    v->settings.imageValid = 1;
    v->settings.imageResolution = 150;
    EXPECT_TRUE(v->HasImageAtResolution(150));
    // An image counts only at the resolution it was made for; one made at 150 does not serve a
    // request for 300.
    EXPECT_FALSE(v->HasImageAtResolution(300));
}

TEST_F(DrawingViewTest, LabelsFollowTheKind) {
    struct Case {
        uint8_t subtype;
        const char* label;
    };
    // The kind decides how the given letter is used: once for 1, doubled for 2, 7 and 4, and not
    // at all for 6 and 3. Kind 6 shows the owned view's name instead, while kind 3 leaves the
    // place after the colon empty even though the view is named "Top".
    for (const Case c : {Case{1, "Kind4023 B"}, Case{2, "Kind4024 B-B"}, Case{7, "Kind4024 B-B"},
                         Case{4, "Kind4025 B-B"}, Case{6, "Kind3740:Top"}, Case{3, "Kind3740:"}}) {
        auto v = Filled();
        v->SetSubType(c.subtype);
        EXPECT_STREQ(v->GetLabel("B"), c.label) << int(c.subtype);
    }
}

}  // namespace
