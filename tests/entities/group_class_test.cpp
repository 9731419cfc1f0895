// Tests of the group entity in a document: the member walks, extents, picking, drawing,
// transforms, copies, dissolving and undo, temporary groups, and the stored record in both
// stream forms (fixtures), its older format and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/entity_test_support.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "common/recording_draw.h"
#include "document/active_view.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// A base entity that records its undo actions as the curve classes do and whose clone is a
// plain copy of its points under the transform.
class CopyableEntity : public PlainEntity {
public:
    using PlainEntity::PlainEntity;
    // The plain base is not enough here: undoing a group's change has to bring the members back,
    // so they must record actions of their own.
    int16_t UndoAction(int16_t kind, int32_t argument) override {
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    }
    // The header is copied before the points, and the transform is applied to the copy's points,
    // so the source stays as it is. Links are not copied, and the new entity is in no document
    // until the caller adds it.
    EntData* CloneTransformed(const Matrix3D* transform) override {
        auto* copy = new CopyableEntity(Header.typeCode, Header.subtype);
        FlagData::Copy(&copy->Header, &Header);
        copy->AssignPts(Pts, NumDefPts);
        if (transform)
            TransformPoints(copy->NumDefPts, copy->Pts, transform);
        return copy;
    }
};

class GroupTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A two-point entity of the type in the document.
    EntData* Add(const Pt3D& a, const Pt3D& b, int32_t type = QEN_LINE) {
        auto* e = new CopyableEntity(type, 1);
        const Pt3D pts[2] = {a, b};
        e->AssignPts(pts, 2);
        // The tests never delete what they add, as the document holds it from here on. Groups that
        // stay outside the document are deleted by the test instead.
        DocEntities()->Add(e);
        return e;
    }
    // A group of subtype 1 in the document holding the members in order.
    GroupClass* MakeGroup(std::initializer_list<EntData*> members) {
        // Builds the links and marks by hand, without the code that makes groups for the program,
        // so that a fault there cannot hide one in the walks under test.
        auto* g = new GroupClass();
        g->SetSubType(1);
        for (EntData* m : members) {
            // The member is passed first and the group second. The order in which the links are
            // added is the order the member walks return.
            LinkMgr::AddLink(m, g, LINK_GROUP, 0, 1);
            // These two marks say that an entity belongs to a group. Group_FromEntities sets the
            // same values, and dissolving puts both back to 0.
            m->Header.groupKind = 1;
            m->Header.consumed = 2;
        }
        DocEntities()->Add(g);
        // Called when the links are complete, so that what the group derives from its members
        // covers the whole list.
        g->Changed();
        return g;
    }
    static std::vector<EntData*> Items(const qenList& list) {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetItem(i)));
        return out;
    }
    static void ExpectPoint(const Pt3D& p, double x, double y, double z) {
        EXPECT_DOUBLE_EQ(p.x, x);
        EXPECT_DOUBLE_EQ(p.y, y);
        EXPECT_DOUBLE_EQ(p.z, z);
    }
    static Matrix3D Move(double dx, double dy, double dz) {
        Matrix3D m;
        m.Translate(dx, dy, dz);
        // The type is set along with the numbers, because code may look at a matrix's type without
        // examining its elements.
        m.SetType(MATRIX_TRANSLATION);
        return m;
    }
};

TEST_F(GroupTest, CollectingMembersDescendsIntoGroupsOnlyWithRecurseAndKeepsOwnersParallel) {
    EntData* line = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* c1 = Add(Pt3D(0, 0, 0), Pt3D(0, 1, 0), QEN_CIRCLE);
    EntData* c2 = Add(Pt3D(0, 0, 0), Pt3D(0, 2, 0), QEN_CIRCLE);
    // The line is a direct member of the outer group, and the circles are reached only through the
    // inner one.
    GroupClass* inner = MakeGroup({c1, c2});
    GroupClass* outer = MakeGroup({line, inner});
    c2->SetDeleted(2);  // a deleted member is still listed

    const struct {
        int16_t recurse;
        // owners[i] is the group that directly holds members[i]. With recurse the inner group is
        // replaced by its circles, whose owner is the inner group; without it the inner group is
        // listed itself, owned by the outer one.
        std::vector<EntData*> members, owners;
    } cases[] = {{1, {line, c1, c2}, {outer, inner, inner}}, {0, {line, inner}, {outer, outer}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recurse);
        // Fresh lists for each case, so that entries of the case before are not compared again.
        qenList list, owners;
        EXPECT_TRUE(GroupClass::CollectMembers(outer, &list, c.recurse, &owners));
        EXPECT_EQ(Items(list), c.members);
        EXPECT_EQ(Items(owners), c.owners);
    }
    qenList list;
    // False means that there was nothing to walk, for an entity that is no group as well as for a
    // missing list.
    EXPECT_FALSE(GroupClass::CollectMembers(line, &list, 1, nullptr)) << "not a group";
    EXPECT_FALSE(GroupClass::CollectMembers(outer, nullptr, 1, nullptr));
    // The render utilities read the members of nested groups as one list.
    std::vector<EntData*> deep;
    EXPECT_TRUE(GroupClass::CollectMembersDeep(outer, &deep));
    EXPECT_EQ(deep, (std::vector<EntData*>{line, c1, c2}));
    EXPECT_FALSE(GroupClass::CollectMembersDeep(line, &deep));
}

TEST_F(GroupTest, ARingOfGroupsIsWalkedOnceEverywhere) {
    // Damaged links: the outer group is also a member of its own member group.
    EntData* line = Add(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EntData* other = Add(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    GroupClass* inner = MakeGroup({other});
    GroupClass* outer = MakeGroup({line, inner});
    // This closes the ring: outer holds inner, and inner holds outer. A walk that does not
    // remember the groups it has visited would never end.
    LinkMgr::AddLink(outer, inner, LINK_GROUP, 0, 1);

    qenList list;
    EXPECT_TRUE(GroupClass::CollectMembers(outer, &list, 1, nullptr));
    // The outer group is not listed as a member of itself, and each line appears once.
    EXPECT_EQ(Items(list), (std::vector<EntData*>{line, other}));
    outer->UpdateExtents(17);
    // x = 2 comes from the line and y = 3 from the inner group's member, so both levels were
    // measured.
    ExpectPoint(outer->Extents->modelMax, 2, 3, 0);
    TestDraw_Clear();
    outer->DrawGeometry(1);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 2u);
    // The group's undo action also walks the members, and it needs an open command to record into.
    DocUndo()->InitList("ring", 1);
    EXPECT_EQ(outer->UndoAction(UNDO_PTS, 0), 1);
    DocUndo()->CloseList();
    const Matrix3D m = Move(1, 0, 0);
    outer->Transform(XFORM_ALL_POINTS, &m);
    // A second visit would have moved the line again, to x = 2.
    EXPECT_DOUBLE_EQ(other->Pts[1].x, 1.0) << "moved once";
    GroupClass::SetLineScale(outer, 2.0f);
    // A member's scale is multiplied, so two visits would give 4 instead of 2.
    EXPECT_FLOAT_EQ(other->Header.lineStyle.GetScale(), 2.0f);
}

TEST_F(GroupTest, ExtentsAreTheMembersBoxWithItsCornersAsThePoints) {
    EntData* a = Add(Pt3D(-1, 2, 0), Pt3D(3, 4, 5));
    EntData* b = Add(Pt3D(0, -2, 1), Pt3D(1, 0, 7));
    // Far larger than the other two, so if a deleted member were counted, each limit would become
    // 50 or -50.
    EntData* gone = Add(Pt3D(-50, -50, -50), Pt3D(50, 50, 50));
    GroupClass* g = MakeGroup({a, b, gone});
    gone->SetDeleted(2);
    Pt3D lo, hi;
    g->GetExtents(17, &lo, &hi);
    // The limits are taken for each coordinate by itself: the smallest x and z come from a and the
    // smallest y from b, while the largest z, 7, is b's.
    ExpectPoint(lo, -1, -2, 0);
    ExpectPoint(hi, 3, 4, 7);
    ASSERT_EQ(g->NumDefPts, 8);
    const double x0 = -1, y0 = -2, z0 = 0, x1 = 3, y1 = 4, z1 = 7;
    // Points 0 to 3 go round the face at the lower y, and 4 to 7 repeat the same round at the
    // upper y. The order matters to code that names a corner by index: 1 is (x1, y0, z0) and 5 is
    // (x1, y1, z0).
    const Pt3D expected[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                              {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(g->Pts[i], expected[i].x, expected[i].y, expected[i].z);
    }
}

TEST_F(GroupTest, AGroupOfDeletedMembersHasTheEmptyBoxIsNotHitAndDrawsNoMember) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    GroupClass* g = MakeGroup({a});
    a->SetDeleted(2);
    Pt3D lo, hi;
    g->GetExtents(17, &lo, &hi);
    // The empty box is inside out, with its minimum above its maximum. Merging any ordinary point
    // into it then gives that point, and a reader can tell it from a real box.
    ExpectPoint(lo, 1e12, 1e12, 1e12);
    ExpectPoint(hi, -1e12, -1e12, -1e12);
    SelFilter filter;
    SelHit hit;
    // Encloses the start of the deleted member, so this would be a hit if deleted members were
    // tested.
    const double box[4] = {-0.1, -0.1, 0.1, 0.1};
    EXPECT_EQ(g->HitTest(&filter, box, &hit), 0);
    TestDraw_Clear();
    g->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

TEST_F(GroupTest, AClickOnAMemberHitsTheGroupAsAWhole) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    EntData* b = Add(Pt3D(10, 10, 0), Pt3D(12, 10, 0));
    GroupClass* g = MakeGroup({a, b});
    SelFilter filter;
    // A small box around (12, 10), the end of b.
    const double onB[4] = {11.9, 9.9, 12.1, 10.1};
    // Lies inside the group's extents, which run from (0, 0) to (12, 10), but touches no member,
    // so the extents alone must not count as a hit.
    const double nowhere[4] = {6, 6, 7, 7};
    {
        SelHit hit;
        hit.pointPick = 1;
        ASSERT_EQ(g->HitTest(&filter, onB, &hit), 1);
        // The hit names the group and not the member under the cursor, so a selection takes the
        // group as a whole. It also refers to the group's point 0 and not to the point that was
        // clicked.
        EXPECT_EQ(hit.entity, g);
        EXPECT_EQ(hit.kind, 3);
        EXPECT_EQ(hit.IndexCount(), 1);
        EXPECT_EQ(hit.Index(0), 0);
        EXPECT_EQ(hit.pointPick, 1);
        ExpectPoint(hit.points[0], 0, 0, 0);  // the group's point 0
    }
    SelHit miss;
    EXPECT_EQ(g->HitTest(&filter, nowhere, &miss), 0);
    // A group of subtype 0 is never hit.
    g->SetSubType(0);
    SelHit none;
    EXPECT_EQ(g->HitTest(&filter, onB, &none), 0);
    g->SetSubType(1);
    // With its points shown and point picking, a box corner is the hit.
    g->Header.displayFlags |= 1;
    filter.pickVertices = 1;
    // The same box as the one that hit b, but now the corner is found first: kind 1 with index 5
    // instead of kind 3 with index 0.
    const double corner5[4] = {11.9, 9.9, 12.1, 10.1};  // (12, 10, 0) is corner 5
    SelHit cornerHit;
    ASSERT_EQ(g->HitTest(&filter, corner5, &cornerHit), 1);
    EXPECT_EQ(cornerHit.kind, 1);
    EXPECT_EQ(cornerHit.Index(0), 5);
}

TEST_F(GroupTest, DrawingShowsTheMembersOrTheBoxAndNothingForSubtypeZero) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    EntData* b = Add(Pt3D(0, 1, 0), Pt3D(4, 3, 2));
    GroupClass* g = MakeGroup({a, b});
    // The mark starts at 1 and must be 2 after drawing, so drawing through the group also corrects
    // how a member is marked.
    a->Header.consumed = 1;  // linked by an importer
    TestDraw_Clear();
    g->DrawGeometry(1);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 2u);
    EXPECT_EQ(a->Header.consumed, 2) << "drawn through its group";
    // The box: twelve edges in a general view.
    struct Oblique : zdtest::PixelView {
        // A unit vector (0.36 + 0.64 = 1) along none of the axes, so the box is not seen flat and
        // its twelve edges are drawn one by one.
        Pt3D ViewDirection() const override { return Pt3D(0.6, 0, 0.8); }
    } oblique;
    ActiveView* before = Doc_InstallActiveView(&oblique);
    TestDraw_Clear();
    g->DrawGeometry(2);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 12u);
    // The earlier view looks along an axis, as the next part needs. Putting it back also keeps the
    // document from holding a pointer to a local view after the test.
    Doc_InstallActiveView(before);
    // Along an axis: one closed outline of five points.
    TestDraw_Clear();
    // Seen along an axis the box is a rectangle, so one polyline is enough; its fifth point
    // repeats the first to close it.
    g->DrawGeometry(-2);
    const auto outline = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].points.size(), 5u);
    ExpectPoint(outline[0].points[4], outline[0].points[0].x, outline[0].points[0].y,
                outline[0].points[0].z);
    // Subtype 0 marks a group that is not in use, as after dissolving; its members are still
    // linked here, yet nothing is drawn.
    g->SetSubType(0);
    TestDraw_Clear();
    g->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

TEST_F(GroupTest, TheLayerCheckLeavesOutMembersOnHiddenLayers) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    EntData* b = Add(Pt3D(0, 1, 0), Pt3D(4, 3, 2));
    const auto hidden = static_cast<uint16_t>(DocLayers()->AddLayer("Hidden", 0));
    b->Header.layer = static_cast<int16_t>(hidden);
    DocLayers()->SetVisible(hidden, false);
    GroupClass* g = MakeGroup({a, b});
    for (int16_t check : {0, 1}) {
        // A member on a hidden layer is left out only when the group asks for the check; with the
        // check off, both members are drawn.
        SCOPED_TRACE(check);
        g->checkLayers = check;
        TestDraw_Clear();
        g->DrawGeometry(1);
        EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), check ? 1u : 2u);
    }
}

TEST_F(GroupTest, TheOverlayPassDrawsOnlyTheTextMembersOnShownLayers) {
    EntData* line = Add(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    EntData* shownText = Add(Pt3D(0, 1, 0), Pt3D(1, 1, 0), QEN_TEXT);
    EntData* hiddenText = Add(Pt3D(0, 2, 0), Pt3D(1, 2, 0), QEN_TEXT);
    EntData* goneText = Add(Pt3D(0, 3, 0), Pt3D(1, 3, 0), QEN_TEXT);
    EntData* innerText = Add(Pt3D(0, 4, 0), Pt3D(1, 4, 0), QEN_TEXT);
    const auto hidden = static_cast<uint16_t>(DocLayers()->AddLayer("Hidden", 0));
    hiddenText->Header.layer = static_cast<int16_t>(hidden);
    DocLayers()->SetVisible(hidden, false);
    GroupClass* inner = MakeGroup({innerText});
    GroupClass* g = MakeGroup({line, shownText, hiddenText, goneText, inner});
    goneText->SetDeleted(2);
    // With the check off, the shown, the hidden and the nested text are drawn, which makes three;
    // with it on, the hidden one is left out. The line is no text and the deleted text is skipped
    // in both rounds.
    for (int16_t check : {0, 1}) {
        SCOPED_TRACE(check);
        g->checkLayers = check;
        TestDraw_Clear();
        EXPECT_EQ(g->VisitTextMembers(1), 1);
        // The member group's text is drawn too.
        EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), check ? 2u : 3u);
    }
    // Any kind of member by the test the caller gives: here the lines.
    TestDraw_Clear();
    // The walk over the members is the same; only the test differs, so the one line is drawn and
    // the texts are not.
    EXPECT_EQ(g->DrawMembersWhere(1, [](EntData* e) { return e->IsType(QEN_LINE) != 0; }), 1);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 1u);
}

TEST_F(GroupTest, MovingTheGroupMovesItsLiveMembersAndAddsUpThePlacement) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* gone = Add(Pt3D(5, 5, 5), Pt3D(6, 6, 6));
    GroupClass* g = MakeGroup({a, gone});
    gone->SetDeleted(2);
    const Matrix3D first = Move(1, 2, 3), second = Move(10, 0, -1);
    g->Transform(XFORM_ALL_POINTS, &first);
    // With no referenced points the limited transform counts as a move of the whole group, so it
    // is passed on to the members and added to the placement.
    g->Transform(XFORM_REFS_ONLY, &second);  // no references: every point
    // (1, 0, 0) + (1, 2, 3) + (10, 0, -1) = (12, 2, 2): the live member has had both moves.
    ExpectPoint(a->Pts[1], 12, 2, 2);
    ExpectPoint(gone->Pts[0], 5, 5, 5);
    // The translation is in the matrix's last row, and the two moves add up there to (11, 2, 2).
    // The deleted member has stayed in place.
    ExpectPoint(Pt3D(g->placement.m[3][0], g->placement.m[3][1], g->placement.m[3][2]), 11, 2, 2);
    ExpectPoint(g->Pts[0], 11, 2, 2);
}

TEST_F(GroupTest, DraggingABoxPointScalesTheMembersAlongXAboutTheOtherPoint) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(4, 2, 0));
    GroupClass* g = MakeGroup({a});
    g->AddRef(1, 1);  // point 1 (x1, y0, z0) is dragged 4 to the right
    // The box is 4 wide, and moving its right side by 4 makes it 8, a factor of 2 about x = 0. The
    // 7 along y must have no effect.
    const Matrix3D drag = Move(4, 7, 0);
    g->Transform(XFORM_REFS_ONLY, &drag);
    ExpectPoint(a->Pts[0], 0, 0, 0);
    ExpectPoint(a->Pts[1], 8, 2, 0);  // x doubled about point 0, y kept
    // A drag reshapes the members and does not move the group as a whole, so nothing is added to
    // the placement.
    EXPECT_EQ(g->placement.GetType(), MATRIX_IDENTITY);
}

TEST_F(GroupTest, ACopyHoldsCopiesOfTheLiveMembersWithDefaultsOfItsOwn) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* gone = Add(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    GroupClass* g = MakeGroup({a, gone});
    gone->SetDeleted(2);
    std::strcpy(g->groupName, "Bolts");
    g->checkLayers = 1;
    g->placement = Move(3, 3, 3);
    g->SetExtraText(1, "kept");
    g->Header.layer = 0;
    // Taken before the copy, so the difference counts just what cloning adds to the document.
    const int32_t before = DocEntities()->Count();
    const Matrix3D m = Move(0, 5, 0);
    auto* copy = dynamic_cast<GroupClass*>(g->CloneTransformed(&m));
    ASSERT_NE(copy, nullptr);
    // The live member's copy is added, the deleted member has none, and the group's copy is left
    // for the caller to add.
    EXPECT_EQ(DocEntities()->Count(), before + 1) << "the member's copy, not the group";
    EXPECT_EQ(DocEntities()->Find(copy), nullptr);
    EXPECT_STREQ(copy->groupName, "Bolts");
    // The name is carried over, but the layer check, the placement and the extra text are back to
    // their defaults.
    EXPECT_EQ(copy->checkLayers, 0);
    EXPECT_EQ(copy->placement.GetType(), MATRIX_IDENTITY);
    EXPECT_EQ(copy->extraText1, nullptr);
    EXPECT_EQ(copy->IsSubType(255), 1);
    EXPECT_NE(copy->GetId(), g->GetId());
    const std::vector<EntData*> members = copy->Members();
    ASSERT_EQ(members.size(), 1u);
    // The copy must hold an entity of its own; sharing the member would let a change in one group
    // alter the other.
    EXPECT_NE(members[0], a);
    EXPECT_NE(DocEntities()->Find(members[0]), nullptr);
    EXPECT_EQ(members[0]->Header.groupKind, 1);
    ExpectPoint(members[0]->Pts[1], 1, 5, 0);
    // The extents are already those of the moved member, so the caller need not ask for them to be
    // updated.
    ExpectPoint(copy->Extents->modelMin, 0, 5, 0);
    // The group's copy is not in the document, so the test has to free it. Its member belongs to
    // the document.
    delete copy;
}

TEST_F(GroupTest, TemporaryGroupsOfAListAreNeitherInTheDocumentNorInTheHistory) {
    qenList list;
    std::vector<EntData*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(Add(Pt3D(0, i, 0), Pt3D(5, i, 0)));
        // Highlighted beforehand, to show that making the group takes the highlight off its
        // members.
        lines.back()->SetHighlighted(1);
        list.Append(lines.back());
    }
    const int32_t count = DocEntities()->Count();
    GroupClass* g = Group_FromEntities(&list);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->IsSubType(255), 1);
    EXPECT_EQ(DocEntities()->Count(), count);
    // No undo command is opened: making a temporary group leaves no trace in the history, although
    // it changes the marks of its members.
    EXPECT_EQ(DocUndo()->TopUndoCmd(), nullptr);
    EXPECT_EQ(g->Members(), lines);
    for (EntData* e : lines) {
        EXPECT_EQ(e->Header.consumed, 2);
        EXPECT_EQ(e->Header.groupKind, 1);
        EXPECT_EQ(e->IsHighlighted(255), 0);
    }
    // The extents are ready at once: x = 5 from the lines' length and y = 2 from the last of them.
    ExpectPoint(g->Extents->modelMax, 5, 2, 0);
    // The caller owns a temporary group, because the document does not know it.
    delete g;
    qenList empty;
    // An empty list and a null one both give no group, so callers must check the result before
    // using it.
    EXPECT_EQ(Group_FromEntities(&empty), nullptr);
    EXPECT_EQ(Group_FromEntities(nullptr), nullptr);
}

TEST_F(GroupTest, DissolvingFreesTheMembersAndUndoBringsTheGroupBack) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* b = Add(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    GroupClass* g = MakeGroup({a, b});
    // The command has to be open while the links are removed, since undo can bring back only what
    // was recorded then.
    DocUndo()->InitList("dissolve", 1);
    EXPECT_EQ(g->DetachLinks(1, 0), 1);
    DocUndo()->CloseList();
    for (EntData* e : {a, b}) {
        EXPECT_EQ(e->Header.consumed, 0);
        EXPECT_EQ(e->Header.groupKind, 0);
        // Links are removed from both sides; one left on a member would still lead to the
        // dissolved group.
        EXPECT_EQ(e->Links, nullptr);
    }
    EXPECT_EQ(g->Links, nullptr);
    // The group object is kept, with subtype 0 and marked deleted, so undo can revive the same
    // object and pointers to it stay valid.
    EXPECT_EQ(g->IsSubType(255), 0);
    EXPECT_EQ(g->IsDeleted(255), 2);

    DocUndo()->PerformUndo(0);
    EXPECT_EQ(g->IsSubType(255), 1);
    EXPECT_EQ(g->IsDeleted(255), 0);
    // The members return in their old order, not merely as the same set.
    EXPECT_EQ(g->Members(), (std::vector<EntData*>{a, b}));
    for (EntData* e : {a, b}) {
        EXPECT_EQ(e->Header.consumed, 2);
        EXPECT_EQ(e->Header.groupKind, 1);
    }
}

TEST_F(GroupTest, PenLineScaleQualityAndHighlightReachTheLiveMembers) {
    EntData* a = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* c = Add(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    EntData* gone = Add(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    GroupClass* inner = MakeGroup({c});
    GroupClass* g = MakeGroup({a, inner, gone});
    gone->SetDeleted(2);
    a->Header.lineStyle.SetScale(3.0f);
    inner->Header.lineStyle.SetScale(5.0f);
    // Plain members keep their proportions, as 3 * 2 = 6, but a nested group takes the new value
    // itself: inner goes from 5 to 2, not to 10. Its member c is then multiplied from 1 to 2.
    GroupClass::SetLineScale(g, 2.0f);
    EXPECT_FLOAT_EQ(g->Header.lineStyle.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(a->Header.lineStyle.GetScale(), 6.0f) << "multiplied";
    EXPECT_FLOAT_EQ(inner->Header.lineStyle.GetScale(), 2.0f) << "a member group is set";
    EXPECT_FLOAT_EQ(c->Header.lineStyle.GetScale(), 2.0f);
    // The deleted member keeps the default scale of 1; its pen and display quality are left alone
    // further down too.
    EXPECT_FLOAT_EQ(gone->Header.lineStyle.GetScale(), 1.0f);

    const RGB8 red(200, 0, 0);
    g->SetPen(red);
    // The nested member c is included, so the colour passes through the inner group.
    for (EntData* e : {static_cast<EntData*>(g), a, c})
        EXPECT_EQ(e->Header.lineStyle.GetColor().red, 200);
    EXPECT_EQ(gone->Header.lineStyle.GetColor().red, 0);
    g->SetDisplayQuality(4);
    EXPECT_EQ(c->Header.displayQuality, 4);
    EXPECT_EQ(gone->Header.displayQuality, 2);

    g->SetHighlighted(1);
    // Takes no group as an argument, so it has to find the highlighted one by itself; the group is
    // therefore marked first. Unlike pen and quality, the highlight reaches the deleted member
    // too.
    Group_MarkMembersHighlight(1, 1);
    for (EntData* e : {a, c, gone})
        EXPECT_EQ(e->IsHighlighted(255), 1);
    Group_MarkMembersHighlight(0, 0);
    EXPECT_EQ(c->IsHighlighted(255), 0);
}

TEST_F(GroupTest, TheFaceListHoldsCopiesOfTheLiveShadedMembersFaces) {
    // A solid-typed entity with two faces of its own, and one that is deleted.
    class Faceted : public PlainEntity {
    public:
        explicit Faceted(int32_t faces) : PlainEntity(QEN_SOLID, 16), faces_(faces) {}
        // Returns a new list that the caller must free. The vertex of face f has x = f, so a face
        // can be recognised in the combined list by its place within its own entity.
        FaceListClass* GetFaceList() override {
            auto* list = new FaceListClass();
            for (int32_t f = 0; f < faces_; ++f) {
                list->BeginFace(40 + f, 0, 0, 0);
                list->AddVertexXYZ(40 + f, f, 0, 0);
            }
            return list;
        }

    private:
        int32_t faces_;
    };
    auto* a = new Faceted(2);
    auto* b = new Faceted(1);
    auto* gone = new Faceted(5);
    EntData* line = Add(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(gone)})
        DocEntities()->Add(e);
    GroupClass* g = MakeGroup({a, line, b, gone});
    gone->SetDeleted(2);
    // The combined list belongs to the caller as well, and the unique_ptr frees it.
    const std::unique_ptr<FaceListClass> faces(g->GetFaceList());
    ASSERT_NE(faces, nullptr);
    // Two faces of a and one of b; the line adds none, and the five of the deleted entity are left
    // out.
    ASSERT_EQ(faces->GetFaceCount(), 3);
    EXPECT_DOUBLE_EQ(faces->GetVerticesAt(1)[0].x, 1.0) << "a's second face";
    // x starts again at 0 here, so this is the first face of the next member and not a third one
    // of a.
    EXPECT_DOUBLE_EQ(faces->GetVerticesAt(2)[0].x, 0.0) << "b's face";
}

// ---- the record ----------------------------------------------------------------------------

class GroupRecordTest : public GroupTest {
protected:
    // The fields of the fixtures (tests/fixtures/document/make_group_fixtures.py).
    static void FillAsFixture(GroupClass* g) {
        // Must agree with the stored fixtures value for value, because the written bytes are
        // compared with them.
        const Pt3D pts[4] = {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {-1.5, 0, 2}};
        std::copy(pts, pts + 4, g->storedPoints);
        std::strcpy(g->groupName, "Pair");
        g->checkLayers = 1;
        g->SetExtraText(1, "a");
        // 300 characters do not fit a length of one byte, so the higher bytes of the text's length
        // are tested too.
        g->SetExtraText(2, std::string(300, 'b').c_str());
        g->extraValue = -7;
        g->placement = Move(1, 2, 3);
    }
    int16_t ReadRecord(uint8_t type, const std::string& bytes, GroupClass* g) {
        int16_t result = 0;
        // Reads the class data alone, without the entity's frame, which is also how the fixtures
        // are stored.
        Read(type, bytes, [&](DocumentStream* s) { result = g->ReadData(s, type); });
        return result;
    }
};

TEST_F(GroupRecordTest, BothFormsWriteTheFixturesAndReadThemBack) {
    const struct {
        // The file version given to the writer decides the record's format: 9 gives format 2, and
        // 2 gives the older format 1. The reader is told no version and must find the format in
        // the record.
        int16_t fileVersion;
        uint8_t type;
        const char* fixture;
    } cases[] = {{9, STRM_BINARY_DOCUMENT, "document/group_record_v2.bin"},
                 {9, STRM_ASCII_DOCUMENT, "document/group_record_v2.txt"},
                 {2, STRM_BINARY_DOCUMENT, "document/group_record_v1.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath(c.fixture));
        // An unreadable fixture would otherwise show up as a confusing difference in the bytes.
        ASSERT_FALSE(fixture.empty());
        GroupClass g;
        FillAsFixture(&g);
        EXPECT_EQ(Write(c.type, [&](DocumentStream* s) {
                      EXPECT_EQ(g.WriteData(s, c.type, c.fileVersion), ENT_RECORD_DONE);
                  }),
                  fixture);
        GroupClass back;
        ASSERT_EQ(ReadRecord(c.type, fixture, &back), ENT_RECORD_DONE);
        EXPECT_STREQ(back.groupName, "Pair");
        ExpectPoint(back.storedPoints[3], -1.5, 0, 2);
        if (c.fileVersion > 2) {
            EXPECT_EQ(back.checkLayers, 1);
            EXPECT_STREQ(back.extraText1, "a");
            EXPECT_EQ(std::string(back.extraText2), std::string(300, 'b'));
            EXPECT_EQ(back.extraValue, -7);
            EXPECT_DOUBLE_EQ(back.placement.m[3][2], 3.0);
        } else {
            // The group that was written had these fields set, but the older format does not carry
            // them, so a group read from it keeps its defaults.
            EXPECT_EQ(back.checkLayers, 0);
            EXPECT_EQ(back.extraText1, nullptr);
            EXPECT_EQ(back.extraText2, nullptr);
            EXPECT_EQ(back.placement.GetType(), MATRIX_IDENTITY);
        }
    }
}

TEST_F(GroupRecordTest, RecordsThatCannotBeGroupsAreDroppedOrLeftUnread) {
    const std::string v2 =
        zdtest::ReadFileBytes(zdtest::FixturePath("document/group_record_v2.bin"));
    // The patches below reach byte 193, so a short fixture must stop the test before they write
    // past its end.
    ASSERT_GT(v2.size(), 200u);
    auto withFormat = [&](int16_t format) {
        std::string b = v2;
        // The format follows the 4 bytes of the length and is stored high byte first; -3 becomes
        // FF FD.
        b[4] = static_cast<char>(format >> 8);
        b[5] = static_cast<char>(format & 0xFF);
        return b;
    };
    // The first extra text's length (after length, format, points, name, spare, check).
    const size_t text1At = 4 + 2 + 96 + 80 + 6 + 2;
    std::string longText = v2;
    longText[text1At] = 0x7F;  // about two thousand million characters
    std::string beyondBlock = v2;
    // 0x0301 = 769. The length is believable by itself, so it has to be checked against the end of
    // the block and not just for size.
    beyondBlock[text1At + 2] = 0x03;  // 769 characters: more than the block holds
    beyondBlock[text1At + 3] = 0x01;
    const struct {
        const char* what;
        uint8_t type;
        std::string bytes;
        int16_t result;
        // An unknown newer format and a missing block are not errors: the read answers DONE but
        // takes nothing, so the stream must stand where it was for whatever reads next.
        bool positionKept;  // the stream is back where the record began
    } cases[] = {
        {"raw stream", STRM_RAW_BINARY, v2, ENT_RECORD_DROP, false},
        {"format 0", STRM_BINARY_DOCUMENT, withFormat(0), ENT_RECORD_DROP, false},
        {"format -3", STRM_BINARY_DOCUMENT, withFormat(-3), ENT_RECORD_DROP, false},
        {"format 3", STRM_BINARY_DOCUMENT, withFormat(3), ENT_RECORD_DONE, true},
        {"a text longer than the file", STRM_BINARY_DOCUMENT, longText, ENT_RECORD_DROP, false},
        {"a text longer than the block", STRM_BINARY_DOCUMENT, beyondBlock, ENT_RECORD_DROP, false},
        {"no block: the next record's tag", STRM_BINARY_DOCUMENT,
         zdtest::Bytes("16 01 00 05 00 00 00 00"), ENT_RECORD_DONE, true},
        {"no block: the end tag", STRM_BINARY_DOCUMENT, zdtest::Bytes("FF FF 00 00"),
         ENT_RECORD_DONE, true},
        {"no block: end of file", STRM_BINARY_DOCUMENT, "", ENT_RECORD_DONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GroupClass g;
        int16_t result = 0;
        // -1 cannot pass for the expected position 0 if the callback never runs.
        long position = -1;
        Read(c.type, c.bytes, [&](DocumentStream* s) {
            result = g.ReadData(s, c.type);
            // Taken inside the callback, while the stream is still open.
            position = std::ftell(s->GetFile());
        });
        EXPECT_EQ(result, c.result);
        // The position is promised only where the record was left unread; after a dropped one the
        // test makes no demand on it.
        if (c.positionKept) {
            EXPECT_EQ(position, 0);
        }
        EXPECT_EQ(g.extraText1, nullptr);
        // The name comes before the damaged text lengths in the record and still must not appear,
        // so the group may be filled only when the whole record has been read.
        EXPECT_EQ(g.groupName[0], 0) << "nothing taken from a record that was not read";
        EXPECT_EQ(g.checkLayers, 0);
    }
}

}  // namespace
