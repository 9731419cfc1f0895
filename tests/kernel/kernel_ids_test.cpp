// Persistent face and edge ids: numbering, derived ids, matching, carry-over and lookups.
#include "kernel_test_support.h"

#include <vector>

namespace {

// Ids go on by position: ids[0] lands on face 1, because face indices start at 1. A list shorter
// than the face count leaves the remaining faces untouched, so {100007} changes face 1 alone.
void SetFaceIds(BodyData* body, const std::vector<int32_t>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
        GEI_SetEntityId(KernelRef{body, KernelKind::Face, static_cast<int32_t>(i) + 1}, ids[i]);
}

// Both ends are included, so Range(7, 18) holds twelve ids; it is empty when from is above to.
std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(KernelIdRules, DerivedIdCandidates) {
    struct Case {
        std::vector<int32_t> ids;
        int32_t id;
        int32_t k;
        int16_t found;
        int32_t newId;
        int32_t index;
    };
    // The first candidate is id + 100000 * k, and each later one adds a step that grows by 100000.
    // The index is the zero-based place of the second occurrence whatever k is: {7, 3, 7, 7} with
    // k = 2 gives 2, not 3.
    const Case cases[] = {
        {{7, 7}, 7, 1, 1, 100007, 1},
        {{7, 3, 7, 7}, 7, 2, 1, 200007, 2},           // second occurrence, step 2
        {{7, 7, 100007}, 7, 1, 1, 300007, 1},         // first candidate taken
        {{7, 7, 100007, 300007}, 7, 1, 1, 600007, 1}, // c1, c2 taken: c3 = c2 + 300000
        {{7, 8}, 7, 1, 0, -1, -1},                    // occurs once
        {{-1, -1}, -1, 1, 0, -1, -1},                 // -1 is no id
        {{}, 7, 1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // Both start at -1, which is also what the not-found cases expect, so those cases hold
        // whether the call writes -1 or leaves the values alone.
        int32_t newId = -1, index = -1;
        EXPECT_EQ(GEI_DerivedIdFor(c.id, c.k, c.ids.data(), static_cast<int32_t>(c.ids.size()),
                                   &newId, &index),
                  c.found);
        EXPECT_EQ(newId, c.newId);
        EXPECT_EQ(index, c.index);
    }
    // Every candidate taken: the sixth is used unchecked.
    const int32_t k = 1;
    std::vector<int32_t> full = {5, 5};
    int64_t c = 5 + 100000;
    // Fills the list with the first five candidates, 100005, 300005, 600005, 1000005 and 1500005.
    // The last addition leaves c at the sixth, 2100005, which is not in the list.
    for (int step = 1; step <= 5; ++step) {
        full.push_back(static_cast<int32_t>(c));
        c += 100000 * (k + step);
    }
    int32_t newId = 0, index = 0;
    ASSERT_EQ(GEI_DerivedIdFor(5, k, full.data(), static_cast<int32_t>(full.size()), &newId, &index), 1);
    EXPECT_EQ(newId, static_cast<int32_t>(c));
    EXPECT_EQ(GEI_IdIsFree(newId, full.data(), static_cast<int32_t>(full.size())), 1);
}

TEST(KernelIdRules, MatchingAndBase) {
    struct Case {
        int32_t a, b;
        int16_t derived, match;
    };
    // Without derived matching only equal ids match. With it, ids from 100000 up are compared by
    // what remains after dividing by 100000: 200007 and 100007 both leave 7. 200000 and 300000
    // match as well, both leaving 0, although an id with remainder 0 has no base id.
    const Case cases[] = {
        {7, 7, 0, 1},           {7, 8, 1, 0},         {100007, 7, 0, 0},
        {100007, 7, 1, 1},      {200007, 100007, 1, 1}, {200000, 300000, 1, 1},
        {200000, 300000, 0, 0}, {99999, 7, 1, 0},     {10000000, 7, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GEI_IdsMatch(c.a, c.b, c.derived), c.match) << c.a << " " << c.b;
    EXPECT_EQ(GEI_BaseId(7), 7);
    EXPECT_EQ(GEI_BaseId(-1), -1);
    EXPECT_EQ(GEI_BaseId(100007), 7);
    // 9999999 is 99 * 100000 + 99999, so the largest possible remainder comes back whole.
    EXPECT_EQ(GEI_BaseId(9999999), 99999);
    EXPECT_EQ(GEI_BaseId(100000), -1);
    EXPECT_EQ(GEI_BaseId(10000000), -1);
}

TEST_F(KernelTest, BlockNumbersFacesThenEdges) {
    BodyPtr block = UnitCube();
    ASSERT_EQ(GEI_AssignIds(block.get(), 0), 1);
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), Range(1, 6));
    EXPECT_EQ(Ids(block.get(), KernelKind::Edge), Range(7, 18));
    // The counter holds the next id to give out: 6 faces and 12 edges used 1 to 18. These exact
    // numbers need a counter that stands at 1 when the test begins.
    EXPECT_EQ(GEI_GetIdCounter(), 19);
    // A second pass without renumbering keeps them; with it, all are fresh.
    GEI_AssignIds(block.get(), 0);
    EXPECT_EQ(GEI_GetIdCounter(), 19);
    // Renumbering draws from the running counter, so the faces go on at 19 and their former ids
    // are not reused.
    GEI_AssignIds(block.get(), 1);
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), Range(19, 24));
    EXPECT_EQ(GEI_AssignIds(nullptr, 0), 0);
}

TEST_F(KernelTest, BodyWithoutFacesOrEdgesTakesTheId) {
    BodyData* point = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(1, 2, 3), &point).ok());
    BodyPtr owner(point);
    GEI_AssignIds(point, 0);
    EXPECT_EQ(GEI_GetEntityId(KernelRef::Of(point)), 1);
    EXPECT_EQ(GEI_GetIdCounter(), 2);
}

TEST_F(KernelTest, RenumberAndUniqueness) {
    BodyPtr block = UnitCube();
    SetFaceIds(block.get(), {3, 3, 5, 20, 21, 22});
    GEI_ResetIdCounter();
    GEI_AssignIds(block.get(), 0);
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), (std::vector<int32_t>{3, 3, 5, 20, 21, 22}));
    // Assigning ids leaves the duplicate 3 in place; only this separate pass changes it, and the
    // first face keeps the plain id.
    GEI_MakeIdsUnique(block.get());
    EXPECT_EQ(Ids(block.get(), KernelKind::Face),
              (std::vector<int32_t>{3, 100003, 5, 20, 21, 22}));

    BodyPtr renumbered = UnitCube();
    SetFaceIds(renumbered.get(), {3, 3, 5, 20, 21, 22});
    // Numbering the first block's edges has moved the counter on; without this reset the faces
    // would not come out as 1 to 6.
    GEI_ResetIdCounter();
    GEI_AssignIds(renumbered.get(), 1);
    EXPECT_EQ(Ids(renumbered.get(), KernelKind::Face), Range(1, 6));
}

TEST_F(KernelTest, UniquenessPassExamples) {
    struct Case {
        std::vector<int32_t> in, out;
    };
    // The step counts duplicates over the whole body, not per id: in {7, 7, 9, 9, 1, 2} the 9 is
    // the second duplicate and becomes 9 + 200000. An id already on a later face is avoided too,
    // so with 100007 present the second 7 becomes 300007.
    const Case cases[] = {
        {{7, 7, 7, 1, 2, 3}, {7, 100007, 200007, 1, 2, 3}},
        {{7, 7, 9, 9, 1, 2}, {7, 100007, 9, 200009, 1, 2}},
        {{7, 7, 100007, 1, 2, 3}, {7, 300007, 100007, 1, 2, 3}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        BodyPtr block = UnitCube();
        SetFaceIds(block.get(), c.in);
        GEI_MakeIdsUnique(block.get());
        EXPECT_EQ(Ids(block.get(), KernelKind::Face), c.out);
    }
}

TEST_F(KernelTest, SetEntityIdRules) {
    BodyPtr block = UnitCube();
    const KernelRef face{block.get(), KernelKind::Face, 2};
    EXPECT_EQ(GEI_SetEntityId(face, -1), 1);  // none yet: next from the counter
    EXPECT_EQ(GEI_SetEntityId(face, -1), 1);  // kept
    EXPECT_EQ(GEI_SetEntityId(face, 42), 42);
    EXPECT_EQ(GEI_GetEntityId(face), 42);
    // A null reference, an index past the last face and index 0 all give -1.
    EXPECT_EQ(GEI_SetEntityId(KernelRef(), 5), -1);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{block.get(), KernelKind::Face, 99}), -1);
    EXPECT_EQ(GEI_SetEntityId(KernelRef{block.get(), KernelKind::Face, 0}, 5), -1);
}

TEST_F(KernelTest, SyncCounterAfterReading) {
    BodyPtr block = UnitCube();
    SetFaceIds(block.get(), {250, 3});
    // The counter moves to one past the highest id on the body, here 250, not the last one set.
    EXPECT_EQ(GEI_SyncBodyIdCounter(block.get()), 251);
    EXPECT_EQ(GEI_NextId(), 251);
    SetFaceIds(block.get(), {100007});
    // A derived id counts at its full value, not by its base 7. A null body then just reports the
    // counter as it stands.
    EXPECT_EQ(GEI_SyncBodyIdCounter(block.get()), 100008);
    EXPECT_EQ(GEI_SyncBodyIdCounter(nullptr), 100008);
}

TEST_F(KernelTest, FindByIdAndVertexByIndex) {
    BodyPtr block = UnitCube();
    GEI_AssignIds(block.get(), 0);
    // Faces 2 and 4 now share the base id 2, so a derived lookup has two faces to choose from
    // while an exact one still tells them apart.
    GEI_SetEntityId(KernelRef{block.get(), KernelKind::Face, 4}, 100002);
    const KernelRef exact = GEI_FindFace(block.get(), 2, 0);
    EXPECT_EQ(exact.index, 2);
    EXPECT_EQ(GEI_FindFace(block.get(), 100002, 0).index, 4);
    // With derived matching the base id 2 is found first, and a derived id finds its base.
    EXPECT_EQ(GEI_FindFace(block.get(), 200002, 1).index, 2);
    EXPECT_TRUE(GEI_FindFace(block.get(), 200002, 0).IsNull());
    EXPECT_EQ(GEI_FindEdge(block.get(), 7, 0).index, 1);
    // Id 3 belongs to a face, and the edge lookup does not return it.
    EXPECT_TRUE(GEI_FindEdge(block.get(), 3, 0).IsNull());
    // Vertex indices here start at 0, unlike those in a KernelRef: a block's eight vertices are 0
    // to 7, so 8 is already past the end.
    EXPECT_EQ(GEI_GetVertexByIndex(block.get(), 0).kind, KernelKind::Vertex);
    EXPECT_TRUE(GEI_GetVertexByIndex(block.get(), 8).IsNull());
    EXPECT_TRUE(GEI_GetVertexByIndex(block.get(), -1).IsNull());
    GEI_RemoveIdAttribs(block.get());
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), std::vector<int32_t>(6, -1));
}

TEST_F(KernelTest, TransferPositionalAndFill) {
    // Old: a block numbered 1..6 / 7..18. New: the block with a hole (7 faces).
    BodyPtr oldBody = Block(0, 0, 0, 4, 4, 1);
    GEI_AssignIds(oldBody.get(), 0);
    BodyPtr tool = Cylinder(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.5);
    BodyPtr plain = Block(0, 0, 0, 4, 4, 1);
    BodyPtr holed = Boolean(KernelBooleanOp::Subtract, plain, tool);
    ASSERT_EQ(KernelCount(holed.get(), KernelKind::Face), 7);

    // Positional: the first six take the old ids unconditionally, the seventh a new one.
    SetFaceIds(holed.get(), {50, 50, 50, 50, 50, 50, 50});
    GEI_TransferIds(oldBody.get(), holed.get(), 3);
    std::vector<int32_t> faces = Ids(holed.get(), KernelKind::Face);
    EXPECT_EQ(std::vector<int32_t>(faces.begin(), faces.begin() + 6), Range(1, 6));
    // The old body has no seventh face to take an id from, so this face keeps the 50 set above.
    EXPECT_EQ(faces[6], 50);

    // Fill with different counts: a face without id takes the old id at its place only when
    // no face of the new body carries it yet; otherwise the next id.
    BodyPtr holed2 = Boolean(KernelBooleanOp::Subtract, plain, tool);
    GEI_SetEntityId(KernelRef{holed2.get(), KernelKind::Face, 3}, 1);  // the others have none
    // Must be read before the transfer, which draws new ids from the same counter.
    const int32_t next = GEI_GetIdCounter();
    GEI_TransferIds(oldBody.get(), holed2.get(), 1);
    // Edges first: 12 take the old edge ids by place, the 3 beyond take next .. next + 2.
    std::vector<int32_t> edges = Ids(holed2.get(), KernelKind::Edge);
    // The hole adds three edges to the block's twelve: two circles and the seam of the bore.
    ASSERT_EQ(edges.size(), 15u);
    EXPECT_EQ(std::vector<int32_t>(edges.begin(), edges.begin() + 12), Range(7, 18));
    EXPECT_EQ(std::vector<int32_t>(edges.begin() + 12, edges.end()), Range(next, next + 2));
    faces = Ids(holed2.get(), KernelKind::Face);
    EXPECT_EQ(faces[0], next + 3);  // old id 1 is taken by face 3
    EXPECT_EQ(faces[1], 2);
    // A face that already has an id keeps it, so the old id 3 at this place is not used.
    EXPECT_EQ(faces[2], 1);
    EXPECT_EQ(faces[3], 4);
    EXPECT_EQ(faces[6], next + 4);  // beyond the old count
}
